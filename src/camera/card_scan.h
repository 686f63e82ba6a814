#pragma once
// The card scan: the media files of an ingest source as the source's card layout presents them, each
// labelled with its camera folder, with the sidecars of its clips and a key shared by the files of one
// recording. Reads directory listings only, never file contents.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/file_time.h"
#include "base/left_on_card.h"
#include "base/media_kind.h"
#include "plan/plan.h"
#include "platform/dir_entries.h"
#include "settings/ingest.h"

namespace reelwarden::camera {

struct CardFile {
    std::filesystem::path path;
    // The texts keep the name's own bytes, valid UTF-8 or not: the copies are named by them.
    std::string folder;  // the camera folder's label; may be empty
    std::string stem;
    std::string extension;               // without the dot; empty when the name has none
    std::optional<std::string> group{};  // files with one key are one recording
    std::uint64_t size = 0;
    base::FileTime modified = 0;
    std::optional<base::FileTime> created{};      // recorders whose takes are found by their files' birth times
    bool read_only = false;                       // locked in the camera
    base::MediaKind kind = base::MediaKind::Raw;  // a sidecar takes its clip's kind
    bool operator==(const CardFile&) const = default;
};

// Which files a scan keeps.
struct ScanOptions {
    settings::MediaTypes media{};
    settings::PhotoFilter photos = settings::PhotoFilter::Both;
    bool operator==(const ScanOptions&) const = default;
};

// Why a scan gave no list: the first folder the layout reads that could not be listed.
using CardScanError = platform::DirError;

struct CardScan {
    std::vector<CardFile> files;
    // What stays behind though no option left it out: in the folders read, the files of no media kind that
    // are no sidecar of a clip of their folder; every file of the folders not read; the folders that could
    // not be listed. Hidden files and folders are not among them.
    base::LeftOnCard left_on_card;
    // The folders read: each one alone, and those read with every folder below them.
    std::set<std::filesystem::path> folders_read;
    std::set<std::filesystem::path> trees_read;
    // The folders a walk met but did not enter: one it had entered by another path, one leading out of the
    // card, or one whose place the system could not say, which is also kept as unread (each warned of once).
    std::set<std::filesystem::path> passed_over;
    // The card's root as the system reaches it, which says whether a link leads out of the card.
    std::filesystem::path reached_root{};
};

// Every wanted file of the source in ascending path order, and what stays on it; or the first folder the
// layout reads that could not be listed.
std::expected<CardScan, CardScanError> scan_camera_card(const std::filesystem::path& root, const ScanOptions& options);

// Appends the wanted files of one folder (not its subfolders) and the sidecars of its clips; an entry that
// cannot be read (on Windows a name that no path can reach) is kept as unread.
std::expected<void, CardScanError> scan_card_folder(const std::filesystem::path& folder, const std::string& label,
                                                    const ScanOptions& options, CardScan& scan);

// A file's record with stem and extension from its name; no group, no creation time.
CardFile make_card_file(const platform::DirEntry& entry, const std::string& label, base::MediaKind kind);

// The plan's record of a card file: the label becomes the camera folder and the group the naming key; a
// recorder's creation time dates and orders the files of its take.
plan::ScannedFile to_scanned_file(const CardFile& file);
std::vector<plan::ScannedFile> to_scanned_files(std::span<const CardFile> files);

// The kind a wanted file has under the options; none for files the scan leaves out.
std::optional<base::MediaKind> wanted_kind(const std::filesystem::path& name, const ScanOptions& options);

}  // namespace reelwarden::camera
