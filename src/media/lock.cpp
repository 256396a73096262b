/** @file lock.cpp
 * The media layer's one global lock: recursive, handed over in arrival
 * order (each waiting thread takes a ticket).
 */
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "media/media_local.h"

namespace {

struct FairRecursiveLock {
    std::mutex mutex;
    std::condition_variable turn;
    std::thread::id owner;
    int depth = 0;
    uint64_t next_ticket = 0;
    uint64_t serving = 0;

    void lock() {
        std::thread::id me = std::this_thread::get_id();
        std::unique_lock<std::mutex> guard(mutex);
        if (depth > 0 && owner == me) {
            ++depth;
            return;
        }
        uint64_t ticket = next_ticket++;
        turn.wait(guard, [&] { return depth == 0 && serving == ticket; });
        owner = me;
        depth = 1;
    }

    // Gives up every level this thread holds; returns how many (0 when it
    // holds none).
    int release_all() {
        std::unique_lock<std::mutex> guard(mutex);
        if (depth == 0 || owner != std::this_thread::get_id()) return 0;
        int held = depth;
        depth = 0;
        owner = std::thread::id();
        ++serving;
        turn.notify_all();
        return held;
    }

    void reacquire(int held) {
        if (held <= 0) return;
        lock();
        std::unique_lock<std::mutex> guard(mutex);
        depth = held;
    }

    void unlock() {
        std::unique_lock<std::mutex> guard(mutex);
        if (--depth == 0) {
            owner = std::thread::id();
            ++serving;
            turn.notify_all();
        }
    }
};

FairRecursiveLock& global_lock() {
    static FairRecursiveLock lock;
    return lock;
}

}  // namespace

MediaLock::MediaLock() { global_lock().lock(); }
MediaLock::~MediaLock() { global_lock().unlock(); }

MediaUnlock::MediaUnlock() : depth_(global_lock().release_all()) {}
MediaUnlock::~MediaUnlock() { global_lock().reacquire(depth_); }
