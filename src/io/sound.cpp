/** @file sound.cpp
 * The sound and music manager over the media layer's sound handles, and the
 * check of its rules.
 */
#include "io/sound.h"

#include <algorithm>
#include <cstdio>

#include "media/datafile.h"
#include "media/sound.h"
#include "world/config.h"
#include "world/data_report.h"
#include "world/object_table.h"
#include "world/object_update.h"
#include "world/scheduler.h"
#include "world/screen.h"

namespace {

// A volume setting, 0..100; a damaged configuration file's value counts as
// the nearest legal one.
int volume_setting(int n) { return std::clamp(config_get(n), 0, 100); }

// Loop points of the tracks in milliseconds; 0 plays the track once.
const int kMusicLoop[kMusicTrackCount] = {
    1700,   // 0 title
    0,      // 1
    2600,   // 2
    2900,   // 3
    4400,   // 4
    16400,  // 5
    1,      // 6
    1,      // 7
    4500,   // 8
    2600,   // 9
    1,      // 10
};
static_assert(sizeof kMusicLoop / sizeof kMusicLoop[0] == kMusicTrackCount);

struct SoundManager {
    int effect[SE_COUNT];
    int guard[SE_COUNT];
    int track[kMusicTrackCount];
    int level[kMusicTrackCount];
    int step[kMusicTrackCount];
    int current;
};

SoundManager g_sm = [] {
    SoundManager m{};
    for (int& h : m.effect) h = -1;
    for (int& h : m.track) h = -1;
    m.current = -1;
    return m;
}();

// Banner of a new track: its title (label 208 + track, default-font text)
// at the bottom left, lower for the title track, fading in over 32 frames,
// out from frame 300, gone at 333.
constexpr int kBannerLabelFirst = 208;
constexpr int kBannerLayer = 30;
constexpr uint32_t kBannerColour = 0xffcf7f00u;  // alpha starts at 0

void show_track_banner(int track) {
    int width, height;
    screen_size(&width, &height);
    int y = height - 47 + (track == 0 ? 32 : 0);
    int slot = spawn_effect(0, y, kBannerLayer, DK_FONT_LABEL);
    if (slot <= 0) return;
    prop_set(P_SHOWN, slot, kBannerLabelFirst + track);
    prop_set(P_COLOUR, slot, static_cast<int>(kBannerColour));
    prop_set_bits(P_FLAGS, slot, static_cast<int>(kFlagScreenFixed));
    schedule(slot, OP_ADD_ALPHA, 0, 32, 8);
    schedule(slot, OP_ADD_ALPHA, 300, 32, -8);
    schedule_once(slot, OP_KILL, 333);
}

bool valid_effect(int n) { return n >= 0 && n < SE_COUNT; }
bool valid_track(int t) { return t >= 0 && t < kMusicTrackCount; }

}  // namespace

void sound_load_all() {
    char path[64];
    SetSoundLoadMode(SOUND_LOAD_MEMORY);
    for (int n = 0; n < SE_COUNT; ++n) {
        char ogg[64];
        std::snprintf(path, sizeof path, "dat\\tolv3\\se%02d.wav", n);
        std::snprintf(ogg, sizeof ogg, "dat\\tolv3\\se%02d.ogg", n);
        int h = LoadSoundFile(path, 3, -1);
        const int wav_fault = LastDataFault();
        int ogg_fault = DATA_FAULT_NONE;
        if (h == -1) {
            h = LoadSoundFile(ogg, 3, -1);
            ogg_fault = LastDataFault();
        }
        // The Ogg form stands in for a missing WAV file: a damaged file of
        // either form is named, a missing one only when neither is there.
        if (wav_fault != DATA_FAULT_NOT_FOUND || ogg_fault == DATA_FAULT_NOT_FOUND)
            report_data_fault(path, wav_fault);
        if (ogg_fault != DATA_FAULT_NOT_FOUND) report_data_fault(ogg, ogg_fault);
        g_sm.effect[n] = h;
    }
    SetSoundLoadMode(SOUND_LOAD_STREAM);
    for (int t = 0; t < kMusicTrackCount; ++t) {
        std::snprintf(path, sizeof path, "dat\\tolvbgm%02d.ogg", t);
        int h = LoadSoundFile(path, 3, -1);
        report_data_fault(path, LastDataFault());
        if (kMusicLoop[t] > 0) SetLoopPosition(kMusicLoop[t], h);
        g_sm.track[t] = h;
        g_sm.level[t] = 0;
        g_sm.step[t] = 0;
        load_progress();
    }
    sound_apply_volumes();
    g_sm.current = -1;
}

void sound_apply_volumes() {
    for (int n = 0; n < SE_COUNT; ++n) {
        SetSoundVolume(volume_setting(CFG_SE_VOLUME) * 100, g_sm.effect[n]);
        g_sm.guard[n] = 0;
    }
    for (int t = 0; t < kMusicTrackCount; ++t)
        SetSoundVolume(volume_setting(CFG_MUSIC_VOLUME) * 100, g_sm.track[t]);
}

void play_se(int n) {
    if (!valid_effect(n) || g_sm.guard[n] > 0) return;
    StartSound(g_sm.effect[n], SOUND_PLAY_ONCE, 1);
    g_sm.guard[n] = kSoundRepeatGuard;
}

bool se_playing(int n) { return valid_effect(n) && IsSoundPlaying(g_sm.effect[n]) == 1; }

void stop_all_se() {
    for (int n = 0; n < SE_COUNT; ++n)
        if (IsSoundPlaying(g_sm.effect[n]) == 1) StopSound(g_sm.effect[n]);
}

void change_music(int track) {
    // A track number the game does not have (from a damaged stage file)
    // means no music.
    if (!valid_track(track)) track = -1;
    if (track == g_sm.current) return;
    if (g_sm.current >= 0) g_sm.step[g_sm.current] = -1;
    if (track >= 0) {
        int level = volume_setting(CFG_MUSIC_VOLUME);
        g_sm.level[track] = level;
        g_sm.step[track] = 1;
        // A return to a track that is still fading out starts it afresh:
        // the fading play stops first, or it would sound on at the new
        // level beside the new one. The track starts at its level rather
        // than where the fade left the volume.
        StopSound(g_sm.track[track]);
        SetSoundVolume(level * 100, g_sm.track[track]);
        StartSound(g_sm.track[track], kMusicLoop[track] > 0 ? SOUND_PLAY_LOOP : SOUND_PLAY_ONCE, 1);
    }
    g_sm.current = track;
}

void request_music(int track) {
    if (track == g_sm.current) return;
    change_music(track);
    if (valid_track(track)) show_track_banner(track);
}

void fade_out_music() {
    if (g_sm.current >= 0) g_sm.step[g_sm.current] = -1;
}

void stop_music() {
    if (g_sm.current >= 0) {
        StopSound(g_sm.track[g_sm.current]);
        g_sm.step[g_sm.current] = 0;
    }
    g_sm.current = -1;
}

void set_music_level(int level) {
    // The duck may ask for less than silence when the music volume is low;
    // the level stops at 0, so the track plays on, silent, and comes back.
    if (g_sm.current >= 0) g_sm.level[g_sm.current] = std::clamp(level, 0, 100);
}

int current_music() { return g_sm.current; }

void sound_frame() {
    int top = volume_setting(CFG_MUSIC_VOLUME);
    for (int t = 0; t < kMusicTrackCount; ++t) {
        if (g_sm.step[t] == 0 || IsSoundPlaying(g_sm.track[t]) != 1) continue;
        int level = g_sm.level[t] + g_sm.step[t];
        // Only a fade-out ends a track; a track on its way up stays on at 0.
        if (level <= 0) {
            level = 0;
            if (g_sm.step[t] < 0) StopSound(g_sm.track[t]);
        }
        if (level > top) level = top;
        g_sm.level[t] = level;
        SetSoundVolume(level * 100, g_sm.track[t]);
    }
    for (int& guard : g_sm.guard)
        if (guard > 0) --guard;
}

int sound_effect_handle(int n) { return valid_effect(n) ? g_sm.effect[n] : -1; }
int music_track_handle(int t) { return valid_track(t) ? g_sm.track[t] : -1; }
int music_track_level(int t) { return valid_track(t) ? g_sm.level[t] : 0; }
int music_track_step(int t) { return valid_track(t) ? g_sm.step[t] : 0; }

void check_sound_manager(TableCheck* check) {
    if (g_sm.current < -1 || g_sm.current >= kMusicTrackCount)
        table_fault(check, "current track %d is not a track", g_sm.current);
    for (int n = 0; n < SE_COUNT; ++n) {
        if (g_sm.guard[n] < 0 || g_sm.guard[n] > kSoundRepeatGuard)
            table_fault(check, "effect %d has repeat guard %d", n, g_sm.guard[n]);
        if (g_sm.effect[n] < -1) table_fault(check, "effect %d has handle %d", n, g_sm.effect[n]);
    }
    for (int t = 0; t < kMusicTrackCount; ++t) {
        if (g_sm.track[t] < -1) table_fault(check, "track %d has handle %d", t, g_sm.track[t]);
        if (g_sm.level[t] < 0 || g_sm.level[t] > 100) table_fault(check, "track %d has level %d", t, g_sm.level[t]);
        if (g_sm.step[t] < -1 || g_sm.step[t] > 1) table_fault(check, "track %d has fade step %d", t, g_sm.step[t]);
        // Only the current track may rise or hold; any other that still
        // sounds is fading out, or two tracks would play on together.
        if (t == g_sm.current) continue;
        if (g_sm.step[t] == 1 || (g_sm.step[t] == 0 && IsSoundPlaying(g_sm.track[t]) == 1))
            table_fault(check, "track %d sounds on beside the current track %d", t, g_sm.current);
    }
}
