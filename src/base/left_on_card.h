#pragma once
// The files of a source's media folders that no copy takes although no Transfer option left them out: they
// are no photo, video or audio the program knows, nor a clip's sidecar. Counted by extension, so the window
// and the outcome can say what stays on the card.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace reelwarden::base {

// Extension in ASCII upper case, the name's own bytes otherwise ("" for a name without one) to its count.
using LeftOnCard = std::map<std::string, std::uint64_t>;

LeftOnCard left_on_card_counts(std::span<const std::filesystem::path> files);

// "3 files stay on EOS_DIGITAL, as no photo, video or audio: 2 CTG, 1 without extension"; empty for none.
std::string left_on_card_text(const LeftOnCard& left, std::string_view source);

}  // namespace reelwarden::base
