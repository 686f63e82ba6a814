#pragma once
// XXH64 (seed 0), the checksum of every copy, transfer log, manifest and upload, and the text it is
// written as.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace reelwarden::base {

// "0123456789abcdef": 16 lower-case hexadecimal digits.
std::string checksum_text(std::uint64_t checksum);

// The checksum of bytes held whole.
std::uint64_t xxh64(std::string_view bytes);

// The checksum of bytes handed in pieces, in order.
class Xxh64 {
public:
    Xxh64();
    Xxh64(Xxh64&&) noexcept;
    Xxh64& operator=(Xxh64&&) noexcept;
    ~Xxh64();
    void update(std::span<const std::byte> bytes);
    // Of everything handed so far; more may follow.
    std::uint64_t digest() const;

private:
    struct State;  // the library's, whose name its inlined build changes
    std::unique_ptr<State> state_;
};

}  // namespace reelwarden::base
