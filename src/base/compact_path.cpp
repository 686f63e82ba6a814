/*
 * Allocates and frees the shared, counted text buffer behind CompactPath.
 */
#include "base/compact_path.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace reelwarden::base {

CompactPath::CompactPath(std::string_view text) {
    if (text.empty()) return;
    void* memory = ::operator new(offsetof(Text, bytes) + text.size() + 1);
    text_ = ::new (memory) Text{{1}, static_cast<std::uint32_t>(text.size()), {}};
    std::memcpy(text_->bytes, text.data(), text.size());
    text_->bytes[text.size()] = '\0';
}

void CompactPath::release() noexcept {
    // fetch_sub returns the count before the decrease, so 1 marks the last holder, which alone
    // goes on to free the buffer.
    if (!text_ || text_->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    text_->~Text();
    ::operator delete(text_);
}

}  // namespace reelwarden::base
