/*
 * Walks the length-prefixed descriptors of a BOS set until one names a SuperSpeed capability.
 */
#include "platform/usb_link.h"

#include <algorithm>

namespace reelwarden::platform {

bool bos_lists_superspeed(std::span<const std::uint8_t> bos) {
    constexpr std::uint8_t bos_type = 0x0F, capability_type = 0x10, superspeed = 0x03, superspeed_plus = 0x0A;
    if (bos.size() < 5 || bos[0] < 5 || bos[1] != bos_type) return false;
    // The total length is little-endian, so bytes 0x16 0x00 give 22; capping it at the bytes
    // received keeps a larger claim from reading past the span.
    const std::size_t total = std::min<std::size_t>(bos[2] | bos[3] << 8, bos.size());
    for (std::size_t at = bos[0]; at + 3 <= total;) {
        const std::size_t length = bos[at];
        if (length < 3 || at + length > total) return false;  // a broken set says nothing
        if (bos[at + 1] == capability_type && (bos[at + 2] == superspeed || bos[at + 2] == superspeed_plus))
            return true;
        at += length;
    }
    return false;
}

}  // namespace reelwarden::platform
