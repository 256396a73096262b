/** @file sound.h
 * The game's sound effects and music tracks: loaded once at start-up and
 * addressed by number; volumes from the options, a short repeat guard for
 * effects, one current music track with fades between tracks.
 */
#pragma once

#include "world/sound_effects.h"
#include "world/table_check.h"

constexpr int kMusicTrackCount = 11;
/// Frames an effect stays deaf to play_se after it started.
constexpr int kSoundRepeatGuard = 4;

/// Loads the effects (in memory) and the tracks (streamed), reporting
/// loading progress after each track, then applies the volumes.
void sound_load_all();
/// Effect volume from "VOLUME SE", track volume from "VOLUME BGM"; clears
/// the repeat guards.
void sound_apply_volumes();
/// Plays effect n once from the beginning unless it started within the
/// last kSoundRepeatGuard frames.
void play_se(int n);
/// Whether effect n is sounding.
bool se_playing(int n);
void stop_all_se();
/// Fades the current track out and starts `track` (-1: none) at the
/// configured level; nothing when it already is the current track.
void change_music(int track);
/// change_music, with the track's title banner when the track changes.
void request_music(int track);
/// The current track fades out; it stays the current track.
void fade_out_music();
/// Stops the current track at once; no current track after.
void stop_music();
/// Sets the current track's level (0..100); sound_frame brings it back.
void set_music_level(int level);
/// The current track, or -1.
int current_music();
/// Once per frame: fades and level steps of the tracks, repeat guards.
void sound_frame();

/// The sound handle of effect n or track t (-1 when not loaded).
int sound_effect_handle(int n);
int music_track_handle(int t);
/// A track's level (0..100) and fade step (-1, 0, +1).
int music_track_level(int t);
int music_track_step(int t);

/// Checks the manager's rules: the current track is a track or none, levels
/// 0..100, fade steps -1..1, repeat guards 0..kSoundRepeatGuard, and every
/// track but the current one either silent or fading out.
void check_sound_manager(TableCheck* check);
