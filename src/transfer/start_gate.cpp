/*
 * Settles file by file, in one atomic word shared by the callers, whether a file starts or a
 * cancel cuts the series there.
 */
#include "transfer/start_gate.h"

namespace reelwarden::transfer {

bool StartGate::starts(std::size_t file) {
    std::uint64_t state = state_.load();
    for (;;) {
        const std::uint64_t next = state >> 1;
        if (file < next) return true;
        if (state & 1) return false;
        // With file 3 undecided the state is 6: it becomes 8 when 3 starts, 7 when a cancel cuts
        // from 3 on.
        const std::uint64_t decided = cancel_.load() ? (state | 1) : ((next + 1) << 1);
        // On failure `state` becomes what another caller decided meanwhile.
        if (state_.compare_exchange_weak(state, decided)) state = decided;
    }
}

void StartGate::open_before(std::size_t file) {
    std::uint64_t state = state_.load();
    while (!(state & 1) && (state >> 1) < file && !state_.compare_exchange_weak(state, std::uint64_t{file} << 1)) {}
}

}  // namespace reelwarden::transfer
