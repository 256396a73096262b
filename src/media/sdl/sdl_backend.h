/** @file sdl_backend.h
 * Shared pieces of the SDL2 backend; private to src/media/sdl.
 */
#pragma once

#include <SDL.h>

/// Called by the SDL pump for every event it takes from the queue, so the
/// input and sound groups can follow devices coming and going.
using SdlEventHook = void (*)(const SDL_Event& event);
/// Registers a hook; at most 8. Returns false when the table is full.
bool SdlAddEventHook(SdlEventHook hook);

/// The game window, or nullptr before start.
SDL_Window* SdlMainWindow();
/// Where the screen lands inside the window (for mapping mouse positions).
SDL_Rect SdlScreenRect();
/// Whether pictures go through an SDL renderer (true) or straight into the
/// window's own pixels (false, where the renderer would draw on the
/// processor).
bool SdlUsesRenderer();
/// For tests of the renderer's path on a display without a graphics
/// processor: windows opened after this keep a software renderer.
void SdlKeepSoftwareRenderer(bool keep);

/// Writes the window's WM_NAME on X11 in the standard text encoding, after
/// SDL set the caption (nothing on other window systems).
void SdlWriteX11WindowName(SDL_Window* window, const char* utf8);

/// The game's key code (DIK set) of an SDL scan code; 0 for a key the
/// game has no code for.
int SdlScancodeToKeyCode(int scancode);
