/*
 * Passes one yes or no between threads through an optional guarded by a mutex.
 */
#include "transfer/naming_permit.h"

namespace reelwarden::transfer {

void NamingPermit::decide(bool takes_name) {
    {
        std::lock_guard lock(mutex_);
        if (decision_) return;
        decision_ = takes_name;
    }
    changed_.notify_all();
}

bool NamingPermit::wait() {
    std::unique_lock lock(mutex_);
    // A decision made before the wait is seen at once.
    changed_.wait(lock, [this] { return decision_.has_value(); });
    return *decision_;
}

}  // namespace reelwarden::transfer
