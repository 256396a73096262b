/** @file bands.cpp
 * The drawing threads and DrawInBands: the draws of a run are recorded,
 * then drawn in horizontal tiles that the threads take in turn, each tile
 * with every command that touches it, so that the pixels equal one run
 * drawn at once.
 */
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "media/image.h"
#include "media/raster.h"

namespace {

/// The helper threads, started on first use and kept until the program
/// ends; the calling thread works beside them.
struct DrawThreads {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::thread threads[kMaxDrawBands - 1];
    int started = 0;
    uint64_t generation = 0;  ///< bumped for every run
    int pending = 0;  ///< helpers still working
    int active = 0;  ///< helpers taking part in this run
    bool quit = false;
    void (*job)(int, void*) = nullptr;
    void* context = nullptr;
    int count = 0;
    std::atomic<int> next{0};

    /// Takes indices until none is left.
    void work() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i, context);
    }

    void run_helper(int helper) {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(mutex);
                wake.wait(guard, [&] { return quit || (generation != seen && helper < active); });
                if (quit) return;
                seen = generation;
            }
            work();
            std::lock_guard<std::mutex> guard(mutex);
            if (--pending == 0) done.notify_one();
        }
    }

    ~DrawThreads() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            quit = true;
        }
        wake.notify_all();
        for (int i = 0; i < started; ++i) threads[i].join();
    }
};

DrawThreads& draw_threads() {
    static DrawThreads t;
    return t;
}

}  // namespace

void ForEachOnDrawThreads(int count, void (*job)(int index, void* context), void* context) {
    const int helpers = std::min(g_raster.bands, count) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i) job(i, context);
        return;
    }
    DrawThreads& t = draw_threads();
    {
        std::lock_guard<std::mutex> guard(t.mutex);
        while (t.started < helpers) {
            const int helper = t.started;
            t.threads[t.started++] = std::thread([&t, helper] { t.run_helper(helper); });
        }
        t.job = job;
        t.context = context;
        t.count = count;
        t.next.store(0);
        t.active = helpers;
        t.pending = helpers;
        ++t.generation;
    }
    t.wake.notify_all();
    t.work();
    std::unique_lock<std::mutex> guard(t.mutex);
    t.done.wait(guard, [&] { return t.pending == 0; });
}

int SetDrawBands(int bands) {
    MediaLock lock;
    if (bands < 1 || bands > kMaxDrawBands) return -1;
    g_raster.bands = bands;
    return 0;
}

int DrawInBands(void (*draw)(void* context), void* context) {
    MediaLock lock;
    if (!draw) return -1;
    // Inside a run already, nothing to draw on, or the reference asked
    // for: the draws go as they come.
    if (RecordingDrawing() || !g_media.started || !g_raster.shortcuts) {
        draw(context);
        return 0;
    }
    RecordDrawing(true);
    draw(context);
    RecordDrawing(false);
    return 0;
}
