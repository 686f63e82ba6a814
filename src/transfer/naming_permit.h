#pragma once
// Whether a copy may take its final name. A copy written ahead, while the file before it is still being
// finished, waits for the run: the file takes its names only once the run has started it, and a file the
// run does not start (a cancel, a destination lost meanwhile) leaves nothing behind.
#include <condition_variable>
#include <mutex>
#include <optional>

namespace reelwarden::transfer {

class NamingPermit {
public:
    // Decided once; later calls change nothing.
    void decide(bool takes_name);
    // Waits for the decision: true, the copy takes its name; false, it is removed.
    bool wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<bool> decision_;
};

}  // namespace reelwarden::transfer
