#pragma once
// Decoded pictures on their way to the window count in the image budget with those it holds. A worker
// with a picture that would pass the budget waits while the window still has others to take (taking them
// lets it drop what it holds for them); a picture with none waiting goes at once, so the window always has
// what it asked for and no worker waits for good.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace reelwarden::thumbs {

class PictureGauge {
public:
    explicit PictureGauge(std::uint64_t budget) : budget_(budget) {}

    // A worker's picture of `bytes` sent to the window: counted as waiting, once it fits or none waits.
    void admit(std::uint64_t bytes);
    // The window took a picture that `admit` counted.
    void taken(std::uint64_t bytes);
    // What the window holds now.
    void set_held(std::uint64_t bytes);
    void set_budget(std::uint64_t bytes);
    // From now on nothing waits: the window is going.
    void close();

    std::uint64_t waiting() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::uint64_t budget_;
    std::uint64_t held_ = 0;
    std::uint64_t waiting_ = 0;
    bool closed_ = false;
};

}  // namespace reelwarden::thumbs
