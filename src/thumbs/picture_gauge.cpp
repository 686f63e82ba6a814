/*
 * Makes threads that send decoded pictures wait until there is room for them, using one mutex and
 * one condition variable. The methods that change a total or the closed flag do so under the lock
 * and notify after releasing it, so that each thread blocked in admit tests its whole condition
 * again.
 */
#include "thumbs/picture_gauge.h"

#include <algorithm>

namespace reelwarden::thumbs {

void PictureGauge::admit(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    // With a budget of 100, 60 held and 30 waiting, 10 more bytes pass at once and 11 block.
    room_.wait(lock, [&] { return closed_ || waiting_ == 0 || held_ + waiting_ + bytes <= budget_; });
    waiting_ += bytes;
}

void PictureGauge::taken(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // Clamped at zero, since an unsigned subtraction below it would wrap to a huge total.
        waiting_ -= std::min(waiting_, bytes);
    }
    room_.notify_all();
}

void PictureGauge::set_held(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        held_ = bytes;
    }
    room_.notify_all();
}

void PictureGauge::set_budget(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        budget_ = bytes;
    }
    room_.notify_all();
}

void PictureGauge::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    room_.notify_all();
}

std::uint64_t PictureGauge::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace reelwarden::thumbs
