/*
 * Each key is cut from the stem by text checks alone, with no file access. Two of the three keys
 * start from split_last_underscore, while the GoPro one goes by fixed positions in an
 * eight-character stem.
 */
#include "camera/clip_keys.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/text.h"

namespace reelwarden::camera {
namespace {

// True for an empty text as well, so each caller checks the length first.
bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), base::ascii::is_digit<char>); }

struct LastUnderscore {
    std::string_view before;
    std::string_view after;
};

std::optional<LastUnderscore> split_last_underscore(std::string_view stem) {
    const std::size_t at = stem.rfind('_');
    // A "_" at the very start leaves nothing before it to serve as a key: "_0001" gives none.
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return LastUnderscore{stem.substr(0, at), stem.substr(at + 1)};
}

}  // namespace

std::optional<std::string> reel_from_clip_name(std::string_view stem) {
    const auto split = split_last_underscore(stem);
    if (!split || split->after.size() != 4 || !all_digits(split->after)) return std::nullopt;
    return std::string(split->before);
}

std::optional<std::string> gopro_recording_key(std::string_view stem) {
    if (stem.size() != 8 || base::ascii::lower(stem[0]) != 'g' || !base::ascii::is_letter(stem[1]) ||
        !all_digits(stem.substr(2)))
        return std::nullopt;
    // Leaves out the chapter digits at positions 2 and 3, so "GX010123" and "gx020123" both give
    // "GX0123".
    std::string key(stem.substr(0, 2));
    key += stem.substr(4);
    return base::text::ascii_upper(key);
}

std::optional<std::string> recorder_take_key(std::string_view stem) {
    const auto split = split_last_underscore(stem);
    if (!split) return std::nullopt;
    const std::string_view track = split->after;
    if (track.size() <= 2 || !(track.starts_with("Tr") || track.starts_with("TR") || track.starts_with("tr")))
        return std::nullopt;
    // Not empty here, as the track has more than two characters; "TrLr" gives "LR" and passes.
    const std::string channel = base::text::ascii_upper(track.substr(2));
    if (!all_digits(channel) && channel != "L" && channel != "R" && channel != "LR") return std::nullopt;
    return std::string(split->before);
}

}  // namespace reelwarden::camera
