/** @file bands.cpp
 * Drawing in horizontal bands on several threads: every band runs the same
 * drawing calls clipped to its own rows, with its own copy of the draw
 * state, so the pixels equal those of one run over the whole target.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "media/image.h"
#include "media/raster.h"

namespace {

constexpr int kMaxBands = 8;

thread_local DrawState* t_band_state = nullptr;

/// The helper threads, started on first use and kept until the program ends.
struct BandWorkers {
    std::mutex mutex;
    std::condition_variable wake, done, barrier;
    std::thread threads[kMaxBands - 1];
    int started = 0;
    uint64_t generation = 0;  ///< bumped for every run
    int pending = 0;          ///< helper bands still drawing
    int active = 0;           ///< helpers taking part in this run
    int at_barrier = 0;       ///< bands waiting at the barrier
    uint64_t barrier_round = 0;
    bool quit = false;
    void (*draw)(void*) = nullptr;
    void* context = nullptr;
    DrawState states[kMaxBands];

    void run_helper(int band) {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(mutex);
                wake.wait(guard, [&] { return quit || (generation != seen && band <= active); });
                if (quit) return;
                seen = generation;
            }
            t_band_state = &states[band];
            MediaBorrowLock(true);
            draw(context);
            MediaBorrowLock(false);
            t_band_state = nullptr;
            std::lock_guard<std::mutex> guard(mutex);
            if (--pending == 0) done.notify_one();
        }
    }

    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            quit = true;
        }
        wake.notify_all();
        for (int i = 0; i < started; ++i) threads[i].join();
    }
};

BandWorkers& workers() {
    static BandWorkers w;
    return w;
}

}  // namespace

DrawState& CurrentDrawState() { return t_band_state ? *t_band_state : g_raster.draw; }

void BandBarrier() {
    if (!t_band_state) return;
    BandWorkers& w = workers();
    std::unique_lock<std::mutex> guard(w.mutex);
    const uint64_t round = w.barrier_round;
    if (++w.at_barrier == w.active + 1) {
        w.at_barrier = 0;
        ++w.barrier_round;
        w.barrier.notify_all();
    } else {
        w.barrier.wait(guard, [&] { return w.barrier_round != round; });
    }
}

int SetDrawBands(int bands) {
    MediaLock lock;
    if (bands < 1 || bands > kMaxBands) return -1;
    g_raster.bands = bands;
    return 0;
}

int DrawInBands(void (*draw)(void* context), void* context) {
    MediaLock lock;
    if (!draw) return -1;
    const MediaSurface& surface = DrawStateSurface(g_raster.draw);
    const int bands = std::min(g_raster.bands, std::max(1, surface.height / 16));
    // Inside a band already, or nothing to split: one run on this thread.
    if (t_band_state || bands <= 1 || !g_media.started) {
        draw(context);
        return 0;
    }
    // A band that selects the front buffer must find it up to date without
    // racing the others to copy it.
    MediaFrontBuffer();
    BandWorkers& w = workers();
    const int height = surface.height;
    {
        std::lock_guard<std::mutex> guard(w.mutex);
        while (w.started < bands - 1) {
            int band = w.started + 1;
            w.threads[w.started++] = std::thread([&w, band] { w.run_helper(band); });
        }
        for (int b = 0; b < bands; ++b) {
            w.states[b] = g_raster.draw;
            w.states[b].band_y1 = int(int64_t(height) * b / bands);
            w.states[b].band_y2 = int(int64_t(height) * (b + 1) / bands);
        }
        w.draw = draw;
        w.context = context;
        w.active = bands - 1;
        w.pending = bands - 1;
        ++w.generation;
    }
    w.wake.notify_all();
    t_band_state = &w.states[0];
    draw(context);
    t_band_state = nullptr;
    {
        std::unique_lock<std::mutex> guard(w.mutex);
        w.done.wait(guard, [&] { return w.pending == 0; });
    }
    // Every band made the same state changes; keep those of the first.
    const DrawState before = g_raster.draw;
    g_raster.draw = w.states[0];
    g_raster.draw.band_y1 = before.band_y1;
    g_raster.draw.band_y2 = before.band_y2;
    g_media.draw_target = g_raster.draw.target;
    return 0;
}
