/** @file window.h
 * Window, timing and frame presentation, the media layer's random source,
 * the calendar, message boxes and the archive settings.
 *
 * Every operation returns an int: 0 for success, -1 for failure, unless its
 * comment says otherwise. Settings may be given before StartMediaLayer; they
 * are stored and used when the window and display are created.
 */
#pragma once

#include <cstdint>

/// Local date and time, fields in this order.
struct DateTime {
    int year;    ///< four digits
    int month;   ///< 1..12
    int day;     ///< 1..31
    int hour;    ///< 0..23
    int minute;
    int second;
};

/// Creates the main window and opens display, input and sound devices.
int StartMediaLayer();
/// Releases every handle and device and closes the window.
int EndMediaLayer();
/// Dispatches pending window messages; -1 once the window has been closed.
int ProcessMessage();
/// Opaque handle of the main window, or nullptr before start.
void* MainWindowHandle();
/// 1 windowed, 0 full screen.
int ChangeWindowMode(int windowed);
/// Title bar text in code page 932.
int SetWindowCaption(const char* text);
int SetWindowIcon(int resource);
int SetLogOutput(int on);
int SetRunInBackground(int on);
int SetCursorVisible(int visible);
/// -1 in any field keeps the current value. 0 in force, -2 fell back to
/// 640x480x16, -1 refused.
int SetScreenMode(int width, int height, int bits, int refresh);
int SetVSyncWait(int on);
/// Makes the back buffer visible and counts the frame.
int PresentFrame();
int WaitVerticalBlank(int count);
int WaitMilliseconds(int ms);
/// Writes a rectangle of the draw target as a BMP file.
int SaveScreenBmp(int left, int top, int right, int bottom, const char* path);
/// Milliseconds since an arbitrary start, wrapping as 32 bits.
uint32_t MillisecondClock();
int LocalDateTime(DateTime* out);
int SeedRandom(uint32_t seed);
/// Uniform integer 0..n for n in 0..0x7ffffffe.
int RandomUpTo(int n);
int SetArchiveLookup(int on);
int SetArchiveExtension(const char* ext);
int SetArchiveKey(const char* key);

/// Buttons of a message box and the answers it gives.
enum MessageBoxButtons { MB_BUTTONS_OK = 0, MB_BUTTONS_YES_NO = 1, MB_BUTTONS_YES_NO_CANCEL = 2 };
enum MessageBoxAnswer { MB_ANSWER_OK = 1, MB_ANSWER_CANCEL = 2, MB_ANSWER_YES = 6, MB_ANSWER_NO = 7 };

/// Shows a modal, topmost message box (text and caption in code page 932)
/// owned by the main window when there is one; returns the answer. Works
/// before StartMediaLayer. When no box can be shown at all, the text goes to
/// standard error and the answer is Cancel (No for a Yes/No box, OK for an
/// OK box).
int ShowMessageBox(const char* text, const char* caption, int buttons);

/// Current screen settings as the game asked for them.
int GetScreenWidth();
int GetScreenHeight();
int GetScreenBits();
/// Size of the desktop the window opens on (640x480 when unknown).
int GetDesktopSize(int* width, int* height);
/// Number of frames presented since start.
uint64_t PresentedFrameCount();
/// Non-zero once the window has been closed.
int IsMediaClosed();
/// Asks the layer to close, as if the user had closed the window.
int PostQuit();

/// The recursive global lock every public operation of the layer holds.
class MediaLock {
public:
    MediaLock();
    ~MediaLock();
    MediaLock(const MediaLock&) = delete;
    MediaLock& operator=(const MediaLock&) = delete;
};
