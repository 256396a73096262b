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
/// The desktop size the headless display reports (default 1280 x 720).
void HeadlessSetDesktopSize(int width, int height);
