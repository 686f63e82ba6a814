#include <cstring>
#include <fmt/format.h>
#include <functional>
#include <memory>

#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"

// A new file (a log above all) gets its name only once it is whole and on the device: a write or a flush
// that fails leaves nothing under the name, and no partial file anywhere.
namespace reelwarden::platform {

std::filesystem::path numbered_name(const std::filesystem::path& path, int n) {
    if (n == 1) return path;
    std::filesystem::path name = path.parent_path() / path.stem();
    name += base::path_from_utf8(fmt::format(" ({})", n));
    name += path.extension();
    return name;
}

namespace {

// The n-th name (from 1) a file may take; one name only, or the next when one is taken.
using NameAt = std::function<std::filesystem::path(int)>;

NameAt only(const std::filesystem::path& path) {
    return [path](int) { return path; };
}

NameAt numbered(const std::filesystem::path& path) {
    return [path](int n) { return numbered_name(path, n); };
}

NameAt backups(const std::filesystem::path& file, BackupNames names) {
    return [file, suffix = std::string(names.suffix), first = names.first_number](int n) {
        std::filesystem::path backup = file;
        backup += base::path_from_utf8(n == 1 ? suffix : fmt::format("{}.{}", suffix, first + n - 2));
        return backup;
    };
}

// The names a search for a free name tries: a folder holds far fewer of one name, and a drive that shows a
// file under every name (one that shortens them all to the one it holds) would keep it going for ever.
constexpr int names_tried = 1000;

// Gives `from` its first name, or with `free_name` the first of its names that is free, of the first
// `names_tried`; never replaces a file. The folder is flushed after, so the name survives a power loss. A
// temporary that gets no name is removed unless it is to `stay`.
std::expected<std::filesystem::path, std::string> publish(const std::filesystem::path& from, const NameAt& name_at,
                                                          bool free_name, bool stay = false) {
    for (int n = 1; n <= names_tried; ++n) {
        const std::filesystem::path candidate = name_at(n);
        if (free_name && file_info(candidate)) continue;
        auto moved = rename_no_replace(from, candidate);
        if (moved) {
            sync_folder(candidate.parent_path());
            return candidate;
        }
        if (!free_name || moved.error().kind != FileErrorKind::already_exists) {
            if (!stay) remove_quietly(from);
            return std::unexpected(moved.error().text);
        }
    }
    if (!stay) remove_quietly(from);
    return std::unexpected(fmt::format("no name from {} to {} is free", base::escaped_path(name_at(1).filename()),
                                       base::escaped_path(name_at(names_tried).filename())));
}

std::expected<std::filesystem::path, std::string> publish_written(const std::filesystem::path& path,
                                                                  std::string_view bytes, const NameAt& name_at,
                                                                  bool free_name) {
    auto temporary = write_temporary_durably(path, bytes);
    if (!temporary) return std::unexpected(temporary.error());
    return publish(*temporary, name_at, free_name);
}

}  // namespace

std::expected<std::filesystem::path, std::string> move_to_backup_name(const std::filesystem::path& file,
                                                                      BackupNames names) {
    return publish(file, backups(file, names), true, true);
}

std::expected<std::filesystem::path, std::string> write_to_backup_name(const std::filesystem::path& file,
                                                                       std::string_view bytes, BackupNames names) {
    const NameAt name_at = backups(file, names);
    return publish_written(name_at(1), bytes, name_at, true);
}

std::expected<void, std::string> write_new_file_durably(const std::filesystem::path& path, std::string_view bytes) {
    auto published = publish_written(path, bytes, only(path), false);
    if (!published) return std::unexpected(published.error());
    return {};
}

std::expected<void, std::string> read_back_matches(const std::filesystem::path& file, std::string_view bytes) {
    auto reader = UncachedReader::open(file);
    if (!reader) return std::unexpected(fmt::format("what was written cannot be read back: {}", reader.error().text));
    constexpr std::size_t window_size = 1024 * 1024;
    const auto storage = std::make_unique_for_overwrite<std::byte[]>(window_size + UncachedReader::alignment);
    void* start = storage.get();
    std::size_t space = window_size + UncachedReader::alignment;
    std::align(UncachedReader::alignment, window_size, start, space);
    const std::span<std::byte> window(static_cast<std::byte*>(start), window_size);
    std::size_t at = 0;
    for (;;) {
        auto got = reader->read(window);
        if (!got) return std::unexpected(fmt::format("what was written cannot be read back: {}", got.error().text));
        if (*got == 0) break;
        if (at + *got > bytes.size() || std::memcmp(window.data(), bytes.data() + at, *got) != 0)
            return std::unexpected(std::string("the drive gave back other bytes than were written"));
        at += *got;
    }
    if (at != bytes.size()) return std::unexpected(std::string("the drive gave back fewer bytes than were written"));
    return {};
}

std::expected<void, std::string> write_new_file_read_back(const std::filesystem::path& path, std::string_view bytes) {
    auto temporary = write_temporary_durably(path, bytes);
    if (!temporary) return std::unexpected(temporary.error());
    if (auto same = read_back_matches(*temporary, bytes); !same) {
        remove_quietly(*temporary);
        return same;
    }
    auto published = publish(*temporary, only(path), false);
    if (!published) return std::unexpected(published.error());
    return {};
}

std::expected<void, std::string> replace_shared_file_read_back(const std::filesystem::path& path,
                                                               std::string_view bytes) {
    auto temporary = write_temporary_durably(path, bytes);
    if (!temporary) return std::unexpected(temporary.error());
    auto replaced = read_back_matches(*temporary, bytes);
    if (replaced) replaced = rename_replacing(*temporary, path);
    if (!replaced) remove_quietly(*temporary);
    return replaced;
}

std::expected<std::filesystem::path, std::string> write_new_file_under_free_name(const std::filesystem::path& path,
                                                                                 std::string_view bytes) {
    return publish_written(path, bytes, numbered(path), true);
}

std::expected<std::filesystem::path, std::string> rename_to_free_name(const std::filesystem::path& from,
                                                                      const std::filesystem::path& path) {
    return publish(from, numbered(path), true, true);
}

}  // namespace reelwarden::platform
