/*
 * Computes the SHA-512 digest of a byte string with one OpenSSL call, giving nullopt if that call
 * fails.
 */
#include "platform/sha512.h"

#include <openssl/sha.h>

namespace reelwarden::platform {

std::optional<std::array<unsigned char, 64>> sha512(std::string_view bytes) {
    std::array<unsigned char, 64> digest{};
    if (!SHA512(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data())) return std::nullopt;
    return digest;
}

}  // namespace reelwarden::platform
