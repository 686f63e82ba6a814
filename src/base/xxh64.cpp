/*
 * Hashes bytes with XXH64 at seed 0, in one call or piece by piece through a library state, so
 * both ways agree on the same bytes.
 */
#include "base/xxh64.h"

#include <fmt/format.h>
#include <new>
#include <xxhash.h>

namespace reelwarden::base {

std::string checksum_text(std::uint64_t checksum) { return fmt::format("{:016x}", checksum); }

std::uint64_t xxh64(std::string_view bytes) { return XXH64(bytes.data(), bytes.size(), 0); }

struct Xxh64::State {
    State() : library(XXH64_createState()) {
        // The library reports a failed allocation as null.
        if (!library) throw std::bad_alloc();
        XXH64_reset(library, 0);
    }
    // A copy would free the same library state twice.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { XXH64_freeState(library); }
    XXH64_state_t* library;
};

Xxh64::Xxh64() : state_(std::make_unique<State>()) {}
// Defaulted here because unique_ptr can destroy State only where it is complete.
Xxh64::Xxh64(Xxh64&&) noexcept = default;
Xxh64& Xxh64::operator=(Xxh64&&) noexcept = default;
Xxh64::~Xxh64() = default;

void Xxh64::update(std::span<const std::byte> bytes) { XXH64_update(state_->library, bytes.data(), bytes.size()); }

std::uint64_t Xxh64::digest() const { return XXH64_digest(state_->library); }

}  // namespace reelwarden::base
