/*
 * Computes a SHA-512 digest with the system's CNG library, feeding the input in steps; a failure
 * at any step gives no digest.
 */
#include "platform/sha512.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace reelwarden::platform {

std::optional<std::array<unsigned char, 64>> sha512(std::string_view bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA512_ALGORITHM, nullptr, 0) != 0) return std::nullopt;
    std::optional<std::array<unsigned char, 64>> digest;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0) {
        bool hashed = true;
        // A call takes at most 4 GiB.
        for (std::string_view rest = bytes; hashed && !rest.empty();) {
            // Steps of 1 GiB keep the size within a ULONG: 2.5 GiB goes in as 1, 1 and 0.5.
            const std::size_t step = std::min<std::size_t>(rest.size(), 1u << 30);
            auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(rest.data()));
            hashed = BCryptHashData(hash, data, static_cast<ULONG>(step), 0) == 0;
            rest.remove_prefix(step);
        }
        std::array<unsigned char, 64> result{};
        // Empty input skips the loop and still gets its digest here.
        if (hashed && BCryptFinishHash(hash, result.data(), static_cast<ULONG>(result.size()), 0) == 0) digest = result;
        BCryptDestroyHash(hash);
    }
    // The hash object is destroyed before the provider it was created from is closed.
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return digest;
}

}  // namespace reelwarden::platform
