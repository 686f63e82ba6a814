/*
 * Sorts a path into raw, JPEG, video or audio by looking up the lower-cased text after its last
 * dot in a fixed table. The file's contents play no part, so a wrongly named file gets the kind of
 * its name. The keys of the table must be lower case and without the dot, or no name can match
 * them.
 */
#include "base/media_kind.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

// The raws are the formats of the cameras a card may come from: a raw the table did not know was no media
// file, so it stayed on the card.
constexpr std::array<std::pair<std::string_view, MediaKind>, 41> extensions{{
    {"3fr", MediaKind::Raw},   {"arw", MediaKind::Raw},    {"cr2", MediaKind::Raw},    {"cr3", MediaKind::Raw},
    {"crw", MediaKind::Raw},   {"dcr", MediaKind::Raw},    {"dng", MediaKind::Raw},    {"erf", MediaKind::Raw},
    {"fff", MediaKind::Raw},   {"gpr", MediaKind::Raw},    {"iiq", MediaKind::Raw},    {"kdc", MediaKind::Raw},
    {"mef", MediaKind::Raw},   {"mos", MediaKind::Raw},    {"mrw", MediaKind::Raw},    {"nef", MediaKind::Raw},
    {"nrw", MediaKind::Raw},   {"orf", MediaKind::Raw},    {"pef", MediaKind::Raw},    {"raf", MediaKind::Raw},
    {"raw", MediaKind::Raw},   {"rw2", MediaKind::Raw},    {"rwl", MediaKind::Raw},    {"sr2", MediaKind::Raw},
    {"srf", MediaKind::Raw},   {"srw", MediaKind::Raw},    {"x3f", MediaKind::Raw},    {"jpg", MediaKind::Jpeg},
    {"jpeg", MediaKind::Jpeg}, {"mov", MediaKind::Video},  {"mp4", MediaKind::Video},  {"mxf", MediaKind::Video},
    {"mts", MediaKind::Video}, {"m2ts", MediaKind::Video}, {"braw", MediaKind::Video}, {"wav", MediaKind::Audio},
    {"bwf", MediaKind::Audio}, {"aif", MediaKind::Audio},  {"aiff", MediaKind::Audio}, {"mp3", MediaKind::Audio},
    {"m4a", MediaKind::Audio},
}};

}  // namespace

std::optional<MediaKind> media_kind_of_path(const std::filesystem::path& path) {
    // A trailing separator leaves the filename empty, so it is peeled off first. The
    // has_relative_path test ends the loop at "/", whose parent is "/" again.
    std::filesystem::path named = path;
    while (!named.has_filename() && named.has_relative_path()) named = named.parent_path();  // "x.mov/"
    const std::string name = utf8_path(named.filename());
    const auto dot = name.rfind('.');
    // A last dot at place 0 is a dot-file: ".mov" has no kind, while ".a.mov" has its last dot at
    // 2 and is video.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string extension = text::ascii_lower(std::string_view(name).substr(dot + 1));
    // A name that ends in a dot, such as "clip.", leaves nothing to look up.
    if (extension.empty() || !text::is_valid_utf8(extension)) return std::nullopt;
    for (const auto& [known, kind] : extensions)
        if (extension == known) return kind;
    return std::nullopt;
}

}  // namespace reelwarden::base
