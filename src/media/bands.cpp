/** @file bands.cpp
 * The drawing threads and DrawInBands: the draws of a run are recorded,
 * then drawn in horizontal tiles that the threads take in turn, each tile
 * with every command that touches it, so that the pixels equal one run
 * drawn at once.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <emmintrin.h>

#include "media/image.h"
#include "media/raster.h"

namespace {

using Clock = std::chrono::steady_clock;

/// How long a helper told that a run is being recorded stays awake for it
/// before it sleeps again: about what recording a busy frame takes, so that
/// the tiles of a small frame find it running rather than waking from
/// sleep, which can take longer than drawing them; short, so that a machine
/// busy with other work loses little to the wait.
constexpr auto kAwaitRun = std::chrono::microseconds(1000);
/// How long the calling thread waits awake for the helpers' last tiles
/// (a tile of a busy frame takes some tens of microseconds) before it
/// sleeps.
constexpr auto kAwaitHelpers = std::chrono::microseconds(500);

/// Spins until done() holds or the time is up; returns done().
template <typename Done>
bool spin_until(Done done, Clock::duration limit) {
    const Clock::time_point end = Clock::now() + limit;
    for (int turn = 0;; ++turn) {
        if (done()) return true;
        _mm_pause();
        if (turn % 64 == 63 && Clock::now() >= end) return done();
    }
}

/// The helper threads, started on first use and kept until the program
/// ends; the calling thread works beside them.
struct DrawThreads {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::thread threads[kMaxDrawBands - 1];
    int started = 0;
    /// The run in one word, so that a helper reads both at once: a number
    /// bumped for every run once the run is set up (above kRunBits), and
    /// how many helpers take part in it (below).
    std::atomic<uint64_t> run{0};
    uint64_t heads_up = 0;  ///< bumped when a run is about to come
    std::atomic<int> pending{0};  ///< helpers still working
    bool quit = false;
    void (*job)(int, void*) = nullptr;
    void* context = nullptr;
    int count = 0;
    std::atomic<int> next{0};

    /// Takes indices until none is left.
    void work() {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i, context);
    }

    static constexpr int kRunBits = 8;

    /// The number of a run this helper has not worked on yet and takes
    /// part in, or 0.
    uint64_t run_for(int helper, uint64_t seen) const {
        const uint64_t now = run.load(std::memory_order_acquire);
        const uint64_t number = now >> kRunBits;
        return number != seen && uint64_t(helper) < (now & ((1u << kRunBits) - 1)) ? number : 0;
    }

    void run_helper(int helper) {
        uint64_t seen = 0, warned = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(mutex);
                wake.wait(guard, [&] { return quit || run_for(helper, seen) != 0 || heads_up != warned; });
                if (quit) return;
                warned = heads_up;
            }
            uint64_t number = 0;
            if (!spin_until([&] { return (number = run_for(helper, seen)) != 0; }, kAwaitRun)) continue;
            seen = number;
            work();
            if (pending.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> guard(mutex);
                done.notify_one();
            }
        }
    }

    /// Starts helpers up to the given number (the mutex held).
    void start(int helpers) {
        while (started < helpers) {
            const int helper = started;
            threads[started++] = std::thread([this, helper] { run_helper(helper); });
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

/// Tells the helpers that a run is about to come, so that they are awake
/// when it does.
void wake_draw_threads() {
    const int helpers = g_raster.bands - 1;
    if (helpers <= 0) return;
    DrawThreads& t = draw_threads();
    {
        std::lock_guard<std::mutex> guard(t.mutex);
        t.start(helpers);
        ++t.heads_up;
    }
    t.wake.notify_all();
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
        t.start(helpers);
        t.job = job;
        t.context = context;
        t.count = count;
        t.next.store(0);
        t.pending.store(helpers);
        const uint64_t number = (t.run.load() >> DrawThreads::kRunBits) + 1;
        t.run.store(number << DrawThreads::kRunBits | uint64_t(helpers), std::memory_order_release);
    }
    t.wake.notify_all();
    t.work();
    if (spin_until([&] { return t.pending.load() == 0; }, kAwaitHelpers)) return;
    std::unique_lock<std::mutex> guard(t.mutex);
    t.done.wait(guard, [&] { return t.pending.load() == 0; });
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
    wake_draw_threads();
    RecordDrawing(true);
    draw(context);
    RecordDrawing(false);
    return 0;
}
