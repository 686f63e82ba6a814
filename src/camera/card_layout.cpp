/*
 * Tests a card's root against one recogniser after another and returns the first layout that fits,
 * so the order of the probes decides between layouts whose signs overlap. The probes for folder
 * layouts look at directories and name patterns through the platform layer; only when none of them
 * fits are the root's own files looked at. Among those, MOV files are searched for a recorder's
 * mark by walking their atoms with AtomReader. What cannot be read counts as not being there, so a
 * failure shows only as another layout or none.
 */
#include "camera/card_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "base/ascii.h"
#include "base/media_kind.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_info.h"
#include "platform/file_io.h"

namespace reelwarden::camera {
namespace {

namespace fs = std::filesystem;

// Through the platform layer, which names every path as it is: Windows' own resolution would take "CARD."
// for "CARD".
bool is_dir(const fs::path& path) {
    const auto entry = platform::entry_metadata(path);
    return entry && entry->directory;
}

// A link is refused here, so a linked version.txt does not mark a GoPro card.
bool is_plain_file(const fs::path& path) {
    const auto info = platform::file_info(path);
    return info && !info->symlink && !info->directory;
}

// In name order. Links are never followed: a linked entry is treated as absent.
std::optional<std::vector<platform::DirEntry>> list_folder(const fs::path& folder) {
    auto listing = platform::list_dir(folder);
    if (!listing) return std::nullopt;
    std::vector<platform::DirEntry> entries;
    // Entries that failed to read are dropped one by one; only a listing that fails as a whole
    // gives none, which a caller can tell from an empty folder.
    for (auto& entry : *listing)
        if (entry && !entry->symlink) entries.push_back(std::move(*entry));
    return entries;
}

// A folder that cannot be listed gives the same empty result as one without matching folders, so
// gopro lists DCIM itself first to tell the two apart.
std::vector<fs::path> subfolders(const fs::path& folder, bool (*keep)(std::string_view)) {
    std::vector<fs::path> found;
    for (const platform::DirEntry& entry : list_folder(folder).value_or(std::vector<platform::DirEntry>{}))
        if (entry.directory && keep(entry.name)) found.push_back(entry.path);
    return found;
}

std::optional<std::string_view> extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // "a.b.mov" gives "mov" and "clip." an empty extension, while ".mov" has none because its only
    // dot leads the name.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

bool has_extension(std::string_view name, std::string_view wanted) {
    const auto extension = extension_of(name);
    return extension && base::text::equal_ignoring_ascii_case(*extension, wanted);
}

bool is_video_or_audio(const fs::path& file) {
    const auto kind = base::media_kind_of_path(file);
    return kind == base::MediaKind::Video || kind == base::MediaKind::Audio;
}

std::optional<CardLayout> sony(const fs::path& root) {
    if (!is_dir(root / "PRIVATE/SONY") && !is_dir(root / "PRIVATE/M4ROOT") && !is_dir(root / "AVF_INFO"))
        return std::nullopt;
    CardLayout layout{.kind = CardLayout::Kind::Sony};
    layout.dcim_folders = subfolders(root / "DCIM", is_dcf_folder_name);
    for (const char* clips : {"PRIVATE/M4ROOT/CLIP", "PRIVATE/AVCHD/BDMV/STREAM"})
        if (is_dir(root / clips)) layout.clip_folders.push_back(root / clips);
    // The marker folders alone are not enough: without a DCF folder or a clip folder the later
    // probes get their turn.
    if (layout.dcim_folders.empty() && layout.clip_folders.empty()) return std::nullopt;
    return layout;
}

std::optional<CardLayout> gopro(const fs::path& root) {
    if (!list_folder(root / "DCIM")) return std::nullopt;
    CardLayout layout{.kind = CardLayout::Kind::GoPro, .folders = subfolders(root / "DCIM", is_dcf_folder_name)};
    const bool gopro_folder = std::any_of(layout.folders.begin(), layout.folders.end(), [](const fs::path& folder) {
        const std::string name = base::utf8_path(folder.filename());
        return name.size() >= 5 &&
               base::text::equal_ignoring_ascii_case(std::string_view(name).substr(name.size() - 5), "GOPRO");
    });
    // The version file is enough without a GOPRO folder, so the layout can come back with other
    // DCF folders or with none at all.
    if (gopro_folder || is_plain_file(root / "MISC/version.txt")) return layout;
    return std::nullopt;
}

std::optional<CardLayout> reel_dcim(const fs::path& root) {
    if (!is_dir(root / "DCIM")) return std::nullopt;
    CardLayout layout{
        .kind = CardLayout::Kind::ReelDcim,
        .folders = subfolders(root / "DCIM", [](std::string_view name) { return !name.starts_with('.'); })};
    // One folder holding a proxy folder marks the whole card; the folders without one stay in the
    // layout as well.
    const bool proxy = std::any_of(layout.folders.begin(), layout.folders.end(),
                                   [](const fs::path& folder) { return is_dir(folder / "proxy"); });
    if (proxy || is_dir(root / "MISC/looks") || is_dir(root / "MISC/profile")) return layout;
    return std::nullopt;
}

// Layouts of recorders that write their files straight into the root.
std::optional<CardLayout> root_files(const fs::path& root) {
    const auto entries = list_folder(root);
    if (!entries) return std::nullopt;
    // These point into `entries`, which must stay unchanged until the function returns.
    std::vector<const platform::DirEntry*> files;
    for (const platform::DirEntry& entry : *entries) {
        if (entry.directory) {
            if (is_skipped_card_entry(entry.name) || base::text::equal_ignoring_ascii_case(entry.name, "F6_SETTINGS"))
                continue;
            return std::nullopt;  // only a root without other folders holds a root-level layout
        }
        if (!entry.name.starts_with('.')) files.push_back(&entry);
    }
    const auto any = [&](auto test) { return std::any_of(files.begin(), files.end(), test); };
    // The order of the tests decides mixed roots: one .braw file makes the card Braw even beside
    // WAV files, and RootMedia is left for roots where no more telling mark was found.
    if (any([](const platform::DirEntry* f) {
            return has_extension(f->name, "braw") && base::media_kind_of_path(f->path) == base::MediaKind::Video;
        }))
        return CardLayout{.kind = CardLayout::Kind::Braw};
    if (any([](const platform::DirEntry* f) { return has_extension(f->name, "wav"); }) &&
        any([](const platform::DirEntry* f) { return has_extension(f->name, "egg"); }))
        return CardLayout{.kind = CardLayout::Kind::Rode};
    std::vector<const platform::DirEntry*> movs;  // in name order, by bytes, a prefix first
    std::copy_if(files.begin(), files.end(), std::back_inserter(movs),
                 [](const platform::DirEntry* f) { return has_extension(f->name, "mov"); });
    // Opening at most two files keeps the probe as quick on a card with hundreds of clips as on
    // one with two.
    for (std::size_t i = 0; i < movs.size() && i < 2; ++i)
        if (is_atomos_mov(movs[i]->path)) return CardLayout{.kind = CardLayout::Kind::Atomos};
    if (any([](const platform::DirEntry* f) { return is_video_or_audio(f->path); }))
        return CardLayout{.kind = CardLayout::Kind::RootMedia};
    return std::nullopt;
}

// QuickTime atoms, read with positioned reads on one open file.
class AtomReader {
public:
    // When the open fails ok() is false and nothing may be read. A size that cannot be had leaves
    // the length 0, which is_atomos_mov turns down as too short.
    explicit AtomReader(const fs::path& file) : file_(platform::File::open_for_reading(file)) {
        if (!file_) return;
        if (auto size = file_->size()) length_ = *size;
    }

    bool ok() const { return file_.has_value(); }
    std::uint64_t length() const { return length_; }

    struct Atom {
        std::array<char, 4> type{};
        std::uint64_t payload = 0;  // offset of the payload
        std::uint64_t end = 0;
    };

    // The atom at `p` within a region ending at `end`; none when it is malformed or cannot be read.
    std::optional<Atom> atom_at(std::uint64_t p, std::uint64_t end) {
        unsigned char header[16];
        // The room left is compared as a difference, after `end < p` is ruled out, because a sum
        // such as p + 8 could wrap round.
        if (end < p || end - p < 8 || !read_exact(p, header, 8)) return std::nullopt;
        std::uint64_t size = big_endian(header, 4);
        std::uint64_t header_size = 8;
        // A size of 1 means that the real size follows in 8 more bytes, making the header 16 bytes
        // long; a size of 0 lets the atom run to the end of its region.
        if (size == 1) {
            if (end - p < 16 || !read_exact(p + 8, header + 8, 8)) return std::nullopt;
            size = big_endian(header + 8, 8);
            header_size = 16;
        } else if (size == 0) {
            size = end - p;
        }
        // An accepted atom is at least as long as its header, so a loop that goes on at `end`
        // always advances. An atom at 100 of size 24 has its payload at 108 and its end at 124.
        if (size < header_size || size > end - p) return std::nullopt;
        Atom atom;
        std::memcpy(atom.type.data(), header + 4, 4);
        atom.payload = p + header_size;
        atom.end = p + size;
        return atom;
    }

    bool read_exact(std::uint64_t offset, void* buffer, std::size_t size) {
        auto bytes = std::span(static_cast<std::byte*>(buffer), size);
        // A read may give fewer bytes than asked for, so the rest is requested from where it
        // stopped; no bytes at all means the end of the file and fails the whole read.
        while (!bytes.empty()) {
            const auto got = file_->read_at(offset, bytes);
            if (!got || *got == 0) return false;
            bytes = bytes.subspan(*got);
            offset += *got;
        }
        return true;
    }

private:
    static std::uint64_t big_endian(const unsigned char* bytes, int count) {
        std::uint64_t value = 0;
        // Each byte moves the earlier ones up by eight bits: 00 00 01 08 gives 264.
        for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
        return value;
    }

    platform::FileResult<platform::File> file_;
    std::uint64_t length_ = 0;
};

// The bound of 5 admits a four-letter literal with its closing zero, so the comparison of 4 bytes
// stays within it.
bool is_type(const AtomReader::Atom& atom, const char (&type)[5]) {
    return std::memcmp(atom.type.data(), type, 4) == 0;
}

}  // namespace

std::optional<CardLayout> probe_card_layout(const fs::path& root) {
    if (auto layout = sony(root)) return layout;
    if (auto layout = gopro(root)) return layout;
    if (auto layout = reel_dcim(root)) return layout;
    // A DCIM folder that no earlier probe claimed ends the search, so media files lying beside it
    // in the root never give a root-level layout.
    if (is_dir(root / "DCIM")) return CardLayout{.kind = CardLayout::Kind::Dcim};
    if (is_dir(root / "F6_SETTINGS")) return CardLayout{.kind = CardLayout::Kind::F6Recorder};
    return root_files(root);
}

bool is_skipped_card_entry(std::string_view name) {
    if (name.empty()) return false;
    if (name.starts_with('.')) return true;
    // Whole names are compared: "Trash" is skipped, "trash 2" is not.
    for (std::string_view skipped : {"trash", "false take", "$recycle.bin", "System Volume Information"})
        if (base::text::equal_ignoring_ascii_case(name, skipped)) return true;
    return false;
}

bool is_dcf_folder_name(std::string_view name) {
    if (name.size() != 8) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (!base::ascii::is_digit(name[i])) return false;
    // Lower case is refused: 100Canon fails at its fifth character.
    for (std::size_t i = 3; i < 8; ++i)
        if (!base::ascii::is_digit(name[i]) && !base::ascii::is_upper(name[i]) && name[i] != '_') return false;
    return true;
}

bool is_atomos_mov(const fs::path& file) {
    // 262,144 bytes: a larger payload is passed over, which bounds the memory that a size written
    // in the file can claim.
    constexpr std::uint64_t largest_payload = 0x40000;
    AtomReader reader(file);
    if (!reader.ok() || reader.length() < 8) return false;

    std::optional<AtomReader::Atom> moov;
    // `p` is 0 or the end of an atom that atom_at kept within the file, so the subtraction cannot
    // wrap. Fewer than 8 bytes left cannot hold a header.
    for (std::uint64_t p = 0; reader.length() - p >= 8;) {
        const auto atom = reader.atom_at(p, reader.length());
        if (!atom) return false;
        if (is_type(*atom, "moov")) {
            moov = atom;
            break;
        }
        p = atom->end;
    }
    if (!moov) return false;

    // Two passes over the children of moov, each looking at the first child of its type only. A
    // malformed child ends its pass and the next type is still tried.
    for (const char* wanted : {"udta", "meta"}) {
        for (std::uint64_t p = moov->payload; p < moov->end;) {
            const auto child = reader.atom_at(p, moov->end);
            if (!child) break;
            if (std::memcmp(child->type.data(), wanted, 4) == 0) {
                const std::uint64_t size = child->end - child->payload;
                if (size <= largest_payload) {
                    std::string payload(size, '\0');
                    if (!reader.read_exact(child->payload, payload.data(), payload.size())) return false;
                    // The payload is searched as plain bytes, zeros included, so the mark is found
                    // however deeply its atom is nested.
                    if (payload.find("Atomos") != std::string::npos) return true;
                }
                break;
            }
            p = child->end;
        }
    }
    return false;
}

}  // namespace reelwarden::camera
