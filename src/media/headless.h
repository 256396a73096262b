/** @file headless.h
 * The headless backend: no window, frames kept in memory, a clock that only
 * moves when told to (or when the game waits), scripted message-box
 * answers. Tests and tools select it before anything else runs.
 */
#pragma once

#include <cstdint>

#include "media/window.h"

/// Routes every group of the media layer to the headless backend.
void UseHeadlessBackend();
/// True when the headless backend is in use.
bool IsHeadlessBackend();

/// The clock reading MillisecondClock returns; waits advance it.
void HeadlessSetClock(uint32_t ms);
void HeadlessAdvanceClock(uint32_t ms);

/// The date LocalDateTime returns; nullptr goes back to the real date.
void HeadlessSetDate(const DateTime* date);

/// Answers for the coming message boxes, used in order. With none left the
/// box is answered Yes (OK for an OK box).
void HeadlessQueueAnswer(int answer);
void HeadlessClearAnswers();
/// Number of message boxes shown since the last clear, and the UTF-8 text
/// and caption of the last one.
int HeadlessMessageBoxCount();
const char* HeadlessLastMessageText();
const char* HeadlessLastMessageCaption();

/// Makes the next StartMediaLayer fail, as on a machine without a display.
void HeadlessFailNextStart(bool fail);
/// Makes the next pump report that the window was closed.
void HeadlessRequestClose();

/// The last presented frame (0x00RRGGBB, pitch in pixels); false when
/// nothing has been presented since start.
bool HeadlessPresentedFrame(const uint32_t** pixels, int* width, int* height, int* pitch);
/// Milliseconds the clock moves while a frame is shown (default 0), as on a
/// display where presenting takes time.
void HeadlessSetPresentCost(uint32_t ms);
/// The desktop size the headless display reports (default 1280 x 720).
void HeadlessSetDesktopSize(int width, int height);

// Scripted input. Keys and controllers keep the state they are given until
// changed; each change counts as new data, so the next read sees it even
// within the same millisecond.

/// Holds or releases the key with this scan code.
void HeadlessSetKey(int scan_code, bool down);
/// Releases every key and every controller button and centres the sticks.
void HeadlessReleaseAll();
/// Number of controllers the next StartMediaLayer finds (0..8; default 0).
void HeadlessSetControllerCount(int count);
/// Holds or releases button 1..24 of controller index 0..7.
void HeadlessSetButton(int index, int button, bool down);
/// Main stick positions 0..65535 (32767 centred) of controller index.
void HeadlessSetStick(int index, int x, int y);
/// Makes the next n keyboard reads fail as if the device were lost.
void HeadlessFailKeyboardReads(int n);
/// Number of keyboard reads from the device since start.
int HeadlessKeyboardReadCount();
/// Where SetMousePosition last put the cursor (screen coordinates).
void HeadlessMousePosition(int* x, int* y);

/// The headless audio output mixes signed 16-bit stereo at this rate.
constexpr int kHeadlessAudioRate = 44100;
/// Mixes the next `frames` stereo frames of everything sounding into out
/// (2 x frames samples), as an audio device would pull them; returns frames,
/// or -1 when no audio output is open.
int HeadlessMixAudio(int16_t* out, int frames);
/// Makes the next StartMediaLayer find no audio output, as on a machine
/// without sound.
void HeadlessFailNextAudio(bool fail);
