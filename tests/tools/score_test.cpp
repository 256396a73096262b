/** @file score_test.cpp The music's note text: melodies, chord patterns and drums become the right notes,
 * errors name their line, and looping songs wrap their ringing notes round the seam. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tolvarn_audio/audio.h"

namespace {

using audio::kTicksPerBeat;

audio::Score parse_ok(const std::string& text) {
    audio::Score s;
    std::string error;
    EXPECT_TRUE(audio::parse_score(text, s, error)) << error;
    return s;
}

std::vector<audio::Note> notes_of(const audio::Score& s, int voice) {
    std::vector<audio::Note> out;
    for (const audio::Note& n : s.notes)
        if (n.voice == voice) out.push_back(n);
    return out;
}

TEST(Score, MelodyLengthsOctavesTiesAndRepeats) {
    audio::Score s = parse_ok(
        "tempo 120\n"
        "voice m notes oct=4\n"
        "section a 6   # a bar and a half\n"
        "m c4 d+8. e-16 | > c2^8 < b8 r4\n"  // 1 + 0.75 + 0.25 beats, then 2.5 + 0.5 + 1
        "play a\n");
    const std::vector<audio::Note> m = notes_of(s, 0);
    ASSERT_EQ(m.size(), 5u);
    const int expect_pitch[] = {60, 63, 63, 72, 71};
    const int expect_tick[] = {0, 96, 168, 192, 432};
    const int expect_len[] = {96, 72, 24, 240, 48};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].pitch, expect_pitch[i]);
        EXPECT_EQ(m[i].tick, expect_tick[i]);
        EXPECT_EQ(m[i].length, expect_len[i]);
    }
    EXPECT_EQ(s.total_ticks, 6 * kTicksPerBeat);
    EXPECT_EQ(s.tempo, 120);
}

TEST(Score, ChordPatternsFollowTheChordsAndStrikeEachNewOne) {
    audio::Score s = parse_ok(
        "tempo 100\n"
        "voice p chord step=4 center=60\n"
        "voice b chord step=4 center=40\n"
        "voice k kick step=4\n"
        "section a 4\n"
        "chords C:2 G7/B:2\n"
        "p c...\n"  // held over the change: the G7 is struck afresh
        "b 1-b-\n"
        "k x.Xo\n"
        "play a\n");
    const std::vector<audio::Note> pad = notes_of(s, 0);
    ASSERT_EQ(pad.size(), 7u);  // three tones of C, four of G7
    std::vector<int> c_tones, g_tones;
    for (const audio::Note& n : pad) (n.tick == 0 ? c_tones : g_tones).push_back(static_cast<int>(n.pitch));
    std::sort(c_tones.begin(), c_tones.end());
    std::sort(g_tones.begin(), g_tones.end());
    EXPECT_EQ(c_tones, (std::vector<int>{55, 60, 64}));      // gathered round middle C
    EXPECT_EQ(g_tones, (std::vector<int>{55, 59, 62, 65}));  // G B D F round it too
    for (const audio::Note& n : pad) EXPECT_EQ(n.length, 2 * kTicksPerBeat);
    const std::vector<audio::Note> bass = notes_of(s, 1);
    ASSERT_EQ(bass.size(), 2u);
    EXPECT_EQ(bass[0].pitch, 36);  // C root near E2
    EXPECT_EQ(bass[1].pitch, 35);  // the named bass note B
    EXPECT_EQ(bass[1].tick, 2 * kTicksPerBeat);
    const std::vector<audio::Note> kick = notes_of(s, 2);
    ASSERT_EQ(kick.size(), 3u);
    EXPECT_GT(kick[1].velocity, kick[0].velocity);
    EXPECT_LT(kick[2].velocity, kick[0].velocity);
}

TEST(Score, IntroAndLoopPositionSetTheTempo) {
    audio::Score s = parse_ok(
        "loop 2000\n"
        "voice m notes\n"
        "section i 4\nm c1\n"
        "section a 4\nm e1\n"
        "play i | a\n");
    EXPECT_EQ(s.intro_ticks, 4 * kTicksPerBeat);
    EXPECT_DOUBLE_EQ(s.tempo, 120.0);
}

TEST(Score, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"voice m notes\nsection a 4\nm c4 c4 c4\nplay a\n", "line 3"},       // does not fill evenly
        {"voice m notes\nsection a 4\nm c4 x4 c2\nplay a\n", "line 3"},       // unknown character
        {"voice m notes\nsection a 4\nm c5 c2\nplay a\n", "line 3"},          // length 5 is no whole tick
        {"voice m nots\n", "line 1"},                                         // unknown kind
        {"voice m notes wave=harp\n", "line 1"},                              // unknown wave
        {"voice m notes vol=9\n", "line 1"},                                  // out of range
        {"voice p chord\nsection a 4\np c...\nplay a\n", "line 3"},           // no chords
        {"voice p chord\nsection a 4\nchords H:4\n", "line 3"},               // bad root
        {"voice p chord\nsection a 4\nchords Cm9:4\n", "line 3"},             // unknown quality
        {"tempo 120\nvoice m notes\nsection a 4\nm c1\nplay b\n", "line 5"},  // unknown section
        {"loop 1000\ntempo 120\nvoice m notes\nsection a 4\nm c1\nplay a | a\n", "tempo"},
        {"voice m notes\nsection a 4\nm c1\nplay a |\n", "loop"},
        {"voice m notes\nsection a 4\nm c1\n", "play"},
        {"loop 100\nvoice m notes\nsection a 4\nm c1\nplay a | a\n", "tempo"},  // 2400 beats a minute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        audio::Score s;
        std::string error;
        EXPECT_FALSE(audio::parse_score(c.text, s, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A looping song's notes that ring past its end sound again from the loop
// position, so one pass of it is one period of an endlessly repeating
// sound: it matches the same song whose looping part is played twice.
TEST(Render, RingingNotesWrapRoundTheSeam) {
    const std::string head =
        "loop 1000\n"
        "voice m notes wave=saw a=0.01 s=0.8 r=0.5 echo=0.5 echobeats=1.5 gate=1\n"
        "voice k kick\n"
        "section i 2\nm o4 g4 a4\n"
        "section a 8\nm o5 c2 e2 g2 o6 c2\nk x...x...x...x...\n";
    const audio::Pcm once = audio::render_score(parse_ok(head + "play i | a\n"));
    const audio::Pcm twice =
        audio::render_score(parse_ok(head + "section b 16\nm o5 c2 e2 g2 o6 c2 o5 c2 e2 g2 o6 c2\n"
                                            "k x...x...x...x...x...x...x...x...\nplay i | b\n"));
    ASSERT_EQ(once.loop_frame, 44100);
    ASSERT_EQ(twice.loop_frame, 44100);
    const int64_t period = once.frames() - once.loop_frame;
    ASSERT_EQ(twice.frames() - twice.loop_frame, 2 * period);
    double worst = 0, level = 0;
    for (int64_t i = 0; i < 2 * period; i++) {
        const int64_t a = once.loop_frame + i % period, b = twice.loop_frame + i;
        for (int c = 0; c < 2; c++) {
            worst = std::max<double>(worst, std::fabs(once.samples[2 * a + c] - twice.samples[2 * b + c]));
            level = std::max<double>(level, std::fabs(twice.samples[2 * b + c]));
        }
    }
    EXPECT_GT(level, 0.1);
    EXPECT_LT(worst, 1e-4 * level);
}

// Notes of the intro stop at the loop position, so they never sound again
// after a seam.
TEST(Render, IntroNotesEndAtTheLoopPosition) {
    const audio::Pcm pcm =
        audio::render_score(parse_ok("loop 500\n"
                                     "voice m notes wave=square r=2 gate=1\n"
                                     "section i 1\nm o4 a4\n"
                                     "section a 4\nm r1\n"
                                     "play i | a\n"));
    ASSERT_EQ(pcm.loop_frame, 22050);
    float before = 0, after = 0;
    for (int64_t i = 0; i < pcm.frames(); i++) {
        float& level = i < pcm.loop_frame ? before : after;
        level = std::max(level, std::fabs(pcm.samples[2 * i]));
    }
    EXPECT_GT(before, 0.1f);
    EXPECT_EQ(after, 0.0f);
    EXPECT_LT(std::fabs(pcm.samples[2 * (pcm.loop_frame - 1)]), 0.01f);
}

}  // namespace

// The first pass enters the loop position as smoothly as every later pass:
// a note ringing over the end sounds again from the loop position, and
// the frames before it lead into it.
TEST(Render, FirstPassEntersTheLoopWithoutAStep) {
    for (const char* loop : {"loop 500\n", "loop 1\ntempo 120\n"}) {
        SCOPED_TRACE(loop);
        const bool intro = std::string(loop) == "loop 500\n";
        const audio::Pcm pcm = audio::render_score(parse_ok(
            std::string(loop) + "voice m notes wave=saw s=1 r=1 gate=1 lp=800\n" + "section i 1\nm r4\n" +
            "section a 4\nm o3 a1\n" + (intro ? "play i | a\n" : "play a\n")));
        const int64_t at = pcm.loop_frame;
        ASSERT_GT(at, 0);
        float level = 0, step = 0;
        for (int64_t i = 1; i < pcm.frames(); i++) {
            level = std::max(level, std::fabs(pcm.samples[2 * i]));
            if (i != at) step = std::max(step, std::fabs(pcm.samples[2 * i] - pcm.samples[2 * i - 2]));
        }
        // The release of the note is still loud at the loop position...
        EXPECT_GT(std::fabs(pcm.samples[2 * at]), 0.2f * level);
        // ...and the frame before it leads there with a step like any other.
        EXPECT_LE(std::fabs(pcm.samples[2 * at] - pcm.samples[2 * at - 2]), 1.5f * step);
        EXPECT_EQ(pcm.samples[0], 0.0f);
    }
}
