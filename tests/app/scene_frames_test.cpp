// The game's own scenes drawn through the rasterizer's shortcuts, widest
// span loop and bands against its reference: the title and a walk over
// stage 00, at 640 x 480 and 1920 x 1080 and on a 16-bit screen. Every few
// frames the queue is drawn both ways from the same back buffer and the
// pixels must be equal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "io/input.h"
#include "io/record.h"
#include "media/headless.h"
#include "media/input.h"
#include "media/window.h"
#include "render/draw_queue.h"
#include "support/raster_reference.h"
#include "world/config.h"
#include "world/object_update.h"
#include "world/scheduler.h"

namespace {

void execute_queue(void*) { execute_draw_queue(); }

/// Keys held on a frame of the walk: right along the road, down while
/// firing, left, a hole dug and filled, up again.
void walk_keys(int frame) {
    HeadlessReleaseAll();
    if (frame >= 100 && frame < 180) HeadlessSetKey(KEY_RIGHT, true);
    if (frame >= 180 && frame < 240) HeadlessSetKey(KEY_DOWN, true);
    if (frame >= 190 && frame < 230) HeadlessSetKey(KEY_Z, true);
    if (frame >= 240 && frame < 300) HeadlessSetKey(KEY_LEFT, true);
    if (frame == 305 || frame == 320) HeadlessSetKey(KEY_X, true);
    if (frame >= 330) HeadlessSetKey(KEY_UP, true);
}

struct SceneRun {
    const char* name;
    int scene, window_size, depth;
    int frames, every;  ///< frames run; one in every `every` is compared
};

/// Runs a scene as the frame loop does, without pacing; returns the number
/// of frames compared and counts those that differ.
int compare_frames(const SceneRun& run, int* differing, std::string* first) {
    config_defaults();
    config_set(CFG_SCREEN_MODE, 2);
    config_set(CFG_WINDOW_SIZE, run.window_size);
    config_set(CFG_COLOUR_DEPTH, run.depth);
    apply_screen_settings();
    if (StartMediaLayer() != 0) return 0;
    load_resources();
    int compared = 0;
    if (scene_setup(run.scene) >= 0) {
        const MediaSurface& back = g_media.back;
        const size_t size = size_t(back.pitch) * size_t(back.height);
        std::vector<uint32_t> before(size), reference(size);
        for (int frame = 0; frame < run.frames; ++frame) {
            const int used = draw_queue_used();
            if (frame % run.every == 0) {
                std::copy(back.pixels, back.pixels + size, before.begin());
                UseRasterReference(true);
                DrawInBands(execute_queue, nullptr);
                std::copy(back.pixels, back.pixels + size, reference.begin());
                std::copy(before.begin(), before.end(), back.pixels);
            }
            UseRasterReference(false);
            DrawInBands(execute_queue, nullptr);
            // Text drawn from the queue may add entries while it runs; a
            // frame that did is drawn differently the second time.
            if (frame % run.every == 0 && draw_queue_used() == used) {
                ++compared;
                if (!std::equal(reference.begin(), reference.end(), back.pixels)) {
                    if (*differing == 0) *first = std::string(run.name) + " frame " + std::to_string(frame);
                    ++*differing;
                }
            }
            reset_draw_queue();
            if (run.scene == SCENE_NEW_GAME) walk_keys(frame);
            input_update();
            if (config_get(CFG_MODE_BITS) & 0x10) record_frame();
            update_objects();
            run_scheduler();
        }
    }
    EndMediaLayer();
    return compared;
}

}  // namespace

TEST(SceneFramesIsolated, ShortcutsDrawTheReferenceFrames) {
    // The game reads its data set from dat in the working directory (the
    // suite's scratch directory).
    ASSERT_EQ(symlink(TOLVARN_DAT_DIR, "dat"), 0);
    UseHeadlessBackend();
    SetLogOutput(0);
    const SceneRun runs[] = {
        {"title 640x480", SCENE_TITLE, 1, 0, 100, 3},
        {"walk 640x480", SCENE_NEW_GAME, 1, 0, 400, 7},
        {"title 640x480 16-bit", SCENE_TITLE, 1, 1, 80, 5},
        {"walk 640x480 16-bit", SCENE_NEW_GAME, 1, 1, 400, 19},
        {"title 1920x1080", SCENE_TITLE, 6, 0, 80, 9},
        {"walk 1920x1080", SCENE_NEW_GAME, 6, 0, 400, 41},
    };
    for (const SceneRun& run : runs) {
        int differing = 0;
        std::string first;
        const int compared = compare_frames(run, &differing, &first);
        EXPECT_GE(compared, run.frames / run.every - 1) << run.name;
        EXPECT_EQ(differing, 0) << run.name << ": first at " << first;
    }
}
