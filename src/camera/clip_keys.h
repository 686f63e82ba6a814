#pragma once
// Keys that tie the files of one recording together, read from their name stems. Only the last "_" of
// a stem is looked at; a stem that does not fit gives no key.
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::camera {

// "A001_0001" -> "A001": the part before a last "_" that is followed by exactly four digits.
std::optional<std::string> reel_from_clip_name(std::string_view stem);

// "GX010123" -> "GX0123": a GoPro chapter's letters and recording number, without the chapter.
std::optional<std::string> gopro_recording_key(std::string_view stem);

// "230101_001_Tr1" -> "230101_001": the take of a multitrack recorder's track file (Tr1, TrL, TrLR ...).
std::optional<std::string> recorder_take_key(std::string_view stem);

}  // namespace reelwarden::camera
