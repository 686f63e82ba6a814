#pragma once
// Whether each file of a series of batches is still started, when several writers reach the files at their
// own pace: decided once a file, in file order, by whoever asks first. A cancel seen before file k stops k
// and every file after it on every destination, so no destination holds a file another one was cancelled
// before, and what was started finishes.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace reelwarden::transfer {

class StartGate {
public:
    // `first`: the first file of the series.
    StartGate(const std::atomic<bool>& cancel, std::size_t first) : cancel_(cancel), state_(first << 1) {}

    // Whether file `file` starts. Each caller asks for its files in increasing order.
    bool starts(std::size_t file);

    // Files before `file` start, whatever the cancel says from now on (the run has announced them).
    void open_before(std::size_t file);

private:
    const std::atomic<bool>& cancel_;
    // The first file not decided yet (or the first that does not start) shifted left by one, and in the
    // lowest bit whether the files from there on are cut: one word, so a decision is taken once.
    std::atomic<std::uint64_t> state_;
};

}  // namespace reelwarden::transfer
