/*
 * Guards the shared pool and the state of its start with one mutex. The start ends through set or
 * mark_unavailable, which wake the waiters; close takes the pool out and makes later set calls
 * refuse theirs.
 */
#include "exiftool/exiftool.h"

namespace reelwarden::exiftool {

std::shared_ptr<ExifToolPool> ExifToolCell::get() const {
    std::lock_guard lock(lock_);
    return pool_;
}

bool ExifToolCell::set(std::shared_ptr<ExifToolPool> pool) {
    std::unique_lock lock(lock_);
    starting_ = false;
    started_.notify_all();
    // After close pool_ is empty again, so closed_ is needed to turn a late pool away.
    if (pool_ || closed_) {
        // Released outside the lock: stopping its workers takes a while.
        lock.unlock();
        pool.reset();
        return false;
    }
    pool_ = std::move(pool);
    return true;
}

void ExifToolCell::mark_unavailable() {
    std::lock_guard lock(lock_);
    starting_ = false;
    started_.notify_all();
}

bool ExifToolCell::starting() const {
    std::lock_guard lock(lock_);
    return starting_;
}

std::shared_ptr<ExifToolPool> ExifToolCell::wait() const {
    std::unique_lock lock(lock_);
    started_.wait(lock, [&] { return !starting_; });
    return pool_;
}

bool ExifToolCell::wait_for(std::chrono::milliseconds limit) const {
    std::unique_lock lock(lock_);
    return started_.wait_for(lock, limit, [&] { return !starting_; });
}

std::shared_ptr<ExifToolPool> ExifToolCell::close() {
    std::lock_guard lock(lock_);
    // starting_ stays as it is: a waiter still needs set or mark_unavailable to be released.
    closed_ = true;
    return std::move(pool_);
}

}  // namespace reelwarden::exiftool
