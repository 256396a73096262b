/** @file sound.h
 * Sound playback: loading WAV and Ogg Vorbis files into sound handles,
 * starting, stopping and querying them, their volume and loop point.
 *
 * A sound handle is an integer the layer hands out; -1 is no handle and
 * every operation on an invalid handle does nothing (and returns -1).
 */
#pragma once

/// Load modes (a layer-wide setting for the loads that follow).
enum SoundLoadMode {
    SOUND_LOAD_MEMORY = 0,  ///< the whole file is decoded at load time
    SOUND_LOAD_STREAM = 3,  ///< the file stays open and is decoded while it plays
};

/// Play modes of StartSound.
enum SoundPlayMode {
    SOUND_PLAY_WAIT = 0,  ///< once, returning when the sound has ended
    SOUND_PLAY_ONCE = 1,  ///< once, in the background
    SOUND_PLAY_LOOP = 3,  ///< looping, back to the loop point at each end
};

/// Most instances (copies sounding at once) a sound can have.
constexpr int kMaxSoundInstances = 10;

/// Sets the load mode for later loads: 0..3 give 0 (1 and 2 load into
/// memory as 0 does); anything else gives -1.
int SetSoundLoadMode(int mode);
/// Loads a WAV (PCM or compressed) or Ogg Vorbis file, loose or from an
/// archive, with min(instances, 10) instances (at least 1). Returns the
/// handle, or -1 after logging the file's name.
int LoadSoundFile(const char* path, int instances, int reserved);
/// Plays the next instance in turn (see SoundPlayMode). When that instance
/// still sounds and from_start is 0 nothing happens; otherwise it restarts,
/// from the beginning (from_start 1) or from where the previously used
/// instance had got to (from_start 0). 0, or -1 for an invalid handle.
int StartSound(int handle, int mode, int from_start);
/// Stops every instance.
int StopSound(int handle);
/// 1 when any instance sounds, 0 when none, -1 for an invalid handle.
int IsSoundPlaying(int handle);
/// Volume 0..10000 (clamped) of every instance, an attenuation of
/// (volume - 10000) hundredths of a decibel: 10000 full, 0 silent.
int SetSoundVolume(int volume, int handle);
/// Where a looping play returns to at each end, in milliseconds from the
/// start (milliseconds x sample rate / 1000 samples).
int SetLoopPosition(int milliseconds, int handle);
