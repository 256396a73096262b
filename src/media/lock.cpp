/** @file lock.cpp
 * The media layer's one global lock: recursive, handed over in arrival
 * order (each waiting thread takes a ticket).
 */
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "media/media_local.h"

namespace {

/// The lock between threads: taken in arrival order (each waiting thread
/// takes a ticket). Each thread counts its own nested levels (t_held), so
/// only its outermost level touches this.
struct FairLock {
    std::mutex mutex;
    std::condition_variable turn;
    bool held = false;
    uint64_t next_ticket = 0;
    uint64_t serving = 0;

    void lock() {
        std::unique_lock<std::mutex> guard(mutex);
        uint64_t ticket = next_ticket++;
        turn.wait(guard, [&] { return !held && serving == ticket; });
        held = true;
    }

    void unlock() {
        std::unique_lock<std::mutex> guard(mutex);
        held = false;
        ++serving;
        turn.notify_all();
    }
};

FairLock& global_lock() {
    static FairLock lock;
    return lock;
}

/// Levels of the global lock the calling thread holds; the lock itself is
/// taken at the first and let go at the last, so nested operations cost no
/// more than counting.
thread_local int t_held = 0;

}  // namespace

MediaLock::MediaLock() {
    if (t_held++ == 0) global_lock().lock();
}
MediaLock::~MediaLock() {
    if (--t_held == 0) global_lock().unlock();
}

MediaUnlock::MediaUnlock() : depth_(t_held) {
    if (depth_ > 0) {
        t_held = 0;
        global_lock().unlock();
    }
}
MediaUnlock::~MediaUnlock() {
    if (depth_ > 0) {
        global_lock().lock();
        t_held = depth_;
    }
}
