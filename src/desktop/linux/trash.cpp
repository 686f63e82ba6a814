#include "desktop/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "base/ascii.h"
#include "platform/file_io.h"
#include "platform/local_date_time.h"

// The freedesktop.org Trash, by hand: Qt's QFile names files by QString, which cannot hold a name that is
// not UTF-8, so such a file could not be moved at all. Here every name is its own bytes.
namespace reelwarden::desktop {
namespace {

namespace fs = std::filesystem;

std::string errno_text(int error) { return std::strerror(error); }

std::optional<dev_t> device_of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_dev;
}

// The home Trash: $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash.
fs::path home_trash() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/") / ".local" / "share" / "Trash";
}

// The device of the home Trash, looked at through the nearest folder that exists.
std::optional<dev_t> home_device() {
    for (fs::path folder = home_trash(); !folder.empty(); folder = folder.parent_path()) {
        if (const auto device = device_of(folder)) return device;
        if (folder == folder.parent_path()) break;
    }
    return std::nullopt;
}

// The top folder of the volume that holds `folder`: its farthest ancestor on the same device.
fs::path top_folder(fs::path folder, dev_t device) {
    while (folder.has_parent_path() && folder != folder.parent_path() && device_of(folder.parent_path()) == device)
        folder = folder.parent_path();
    return folder;
}

bool make_private_folder(const fs::path& folder) { return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST; }

struct Trash {
    fs::path folder;
    fs::path listed_from;  // Path= is relative to this folder; empty: absolute
};

// A volume's own Trash: $top/.Trash/$uid when the administrator made $top/.Trash (a real folder with the
// sticky bit), else $top/.Trash-$uid.
std::expected<Trash, std::string> volume_trash(const fs::path& top) {
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) &&
        make_private_folder(top / ".Trash" / uid))
        return Trash{top / ".Trash" / uid, top};
    const fs::path own = top / (".Trash-" + uid);
    if (!make_private_folder(own))
        return std::unexpected(fmt::format("cannot make the Trash {}: {}", own.c_str(), errno_text(errno)));
    return Trash{own, top};
}

// RFC 2396's escaping of the name's bytes, with "/" kept between the folders.
std::string percent_encoded(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = base::ascii::is_alphanumeric(byte) ||
                           std::string_view("-_.!~*'()/").find(c) != std::string_view::npos;
        out += plain ? std::string(1, c) : fmt::format("%{:02X}", byte);
    }
    return out;
}

std::string deletion_date() {
    const platform::LocalDateTime now = platform::local_date_time_now();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second);
}

constexpr std::string_view info_extension = ".trashinfo";

// The longest name in the Trash whose info file's name still fits its folder.
std::size_t longest_name_in(const fs::path& info_folder) {
    const long longest = ::pathconf(info_folder.c_str(), _PC_NAME_MAX);
    return (longest > 0 ? static_cast<std::size_t>(longest) : std::size_t{255}) - info_extension.size();
}

// The n-th name in the Trash for `name`: itself, then "name.2", ...; shortened to `longest` bytes where it
// is longer (its extension kept, no UTF-8 character cut in two), which the info file's full path allows.
std::string name_in_trash(std::string_view name, int n, std::size_t longest) {
    const std::string suffix = n == 1 ? std::string() : fmt::format(".{}", n);
    if (name.size() + suffix.size() <= longest) return std::string(name) + suffix;
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot != std::string_view::npos && dot > 0 && name.size() - dot <= 16
                                           ? name.substr(dot)
                                           : std::string_view();
    std::size_t kept = longest - suffix.size() - extension.size();
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
    return fmt::format("{}{}{}", name.substr(0, kept), extension, suffix);
}

// Writes the info file under a name not yet taken in the Trash ("name", then "name.2", ...) and moves the
// file in under that name; the info file claims the name first, so two moves never meet.
std::expected<void, std::string> move_into(const Trash& trash, const fs::path& file) {
    for (const char* part : {"files", "info"})
        if (!make_private_folder(trash.folder / part))
            return std::unexpected(fmt::format("cannot make the Trash's {} folder: {}", part, errno_text(errno)));
    const fs::path listed = trash.listed_from.empty() ? file : file.lexically_relative(trash.listed_from);
    const std::string info = fmt::format("[Trash Info]\nPath={}\nDeletionDate={}\n", percent_encoded(listed.native()),
                                         deletion_date());
    const std::string name = file.filename().native();
    const std::size_t longest = longest_name_in(trash.folder / "info");
    for (int n = 1;; ++n) {
        const std::string taken = name_in_trash(name, n, longest);
        const fs::path info_file = trash.folder / "info" / (taken + std::string(info_extension));
        const int fd = ::open(info_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(fmt::format("cannot write to the Trash: {}", errno_text(errno)));
        }
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        const int write_error = errno;
        ::close(fd);
        if (!written) {
            ::unlink(info_file.c_str());
            return std::unexpected(fmt::format("cannot write to the Trash: {}", errno_text(write_error)));
        }
        const auto moved = platform::rename_no_replace(file, trash.folder / "files" / taken);
        if (moved) return {};
        ::unlink(info_file.c_str());
        if (moved.error().kind != platform::FileErrorKind::already_exists) return std::unexpected(moved.error().text);
    }
}

}  // namespace

std::expected<void, std::string> move_to_trash(const std::filesystem::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error).lexically_normal();
    if (error) return std::unexpected(error.message());
    struct stat status {};
    if (::lstat(absolute.c_str(), &status) != 0) return std::unexpected(errno_text(errno));
    const auto device = device_of(absolute.parent_path());
    if (!device) return std::unexpected(errno_text(errno));
    if (device == home_device()) {
        fs::create_directories(home_trash().parent_path(), error);
        if (error || !make_private_folder(home_trash()))
            return std::unexpected(
                fmt::format("cannot make the Trash: {}", error ? error.message() : errno_text(errno)));
        return move_into(Trash{home_trash(), {}}, absolute);
    }
    auto trash = volume_trash(top_folder(absolute.parent_path(), *device));
    if (!trash) return std::unexpected(trash.error());
    return move_into(*trash, absolute);
}

}  // namespace reelwarden::desktop
