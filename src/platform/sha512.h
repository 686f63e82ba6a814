#pragma once
// SHA-512 from the system's cryptography: OpenSSL on Linux, CNG on Windows.
#include <array>
#include <optional>
#include <string_view>

namespace reelwarden::platform {

// None when the system's provider fails.
std::optional<std::array<unsigned char, 64>> sha512(std::string_view bytes);

}  // namespace reelwarden::platform
