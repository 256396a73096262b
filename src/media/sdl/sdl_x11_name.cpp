/** @file sdl_x11_name.cpp
 * The window's WM_NAME on X11, written so that window lists read the
 * caption right.
 *
 * SDL writes WM_NAME as a STRING (Latin-1) holding the caption in the
 * locale's encoding; a Japanese caption then reads as garbage to every
 * tool that looks at WM_NAME rather than _NET_WM_NAME. Here it is written
 * again as the standard text type: STRING when the caption is Latin-1,
 * COMPOUND_TEXT otherwise.
 */
#include "media/sdl/sdl_backend.h"

#ifdef TOLVARN_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#endif

void SdlWriteX11WindowName(SDL_Window* window, const char* utf8) {
#ifdef TOLVARN_HAVE_X11
    if (!window || !utf8) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty text;
    // A result above 0 counts characters that had no form in the chosen
    // encoding; SDL's property is then left as it is.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) != Success) return;
    XSetWMName(display, info.info.x11.window, &text);
    XFree(text.value);
    XFlush(display);
#else
    (void)window;
    (void)utf8;
#endif
}
