/** @file title.h
 * The title screen, scene 0.
 */
#pragma once

/// Builds the title scene: opens the title menu and lets the current track
/// fade out. The menu object's slot, or -1.
int title_setup();
/// The title menu's screen (kind 225).
void title_screen(int slot);
