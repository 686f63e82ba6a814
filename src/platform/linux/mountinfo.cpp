/*
 * Turns the kernel's mount table into entries and answers questions about mount points and the
 * devices behind them. read_mountinfo loads the text and leaves the splitting and decoding to
 * parse_mountinfo. An entry's source can go to block_device_number, whose number sysfs_disk_of
 * turns into a sysfs folder, from which sysfs_below_external_port can climb. The functions share
 * no state, and a file or node that cannot be read shows as an empty result, nullopt or false.
 */
#include "platform/linux/mountinfo.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fmt/format.h>

#include "platform/path_within.h"

namespace reelwarden::platform::linux_mounts {
namespace {

// mountinfo writes space, tab, newline and backslash in names as \040, \011, \012 and \134.
std::string decode_octal_escapes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; a shorter or non-octal sequence is copied
        // unchanged. For \040 the digits give 0 << 6 | 4 << 3 | 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                out.push_back(
                    static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<std::string_view> split_spaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        // Runs of spaces yield no empty fields. The views point into the caller's text and are
        // valid only as long as it is.
        if (stop > start) fields.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return fields;
}

bool parse_device(std::string_view text, unsigned& major, unsigned& minor) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    // Both numbers must fill their side of the colon: "8:1" gives 8 and 1, while "8:1x" is
    // refused. major may already be written when false is returned, so the caller drops the entry.
    const auto first = std::from_chars(text.data(), text.data() + colon, major);
    const auto second = std::from_chars(text.data() + colon + 1, text.data() + text.size(), minor);
    return first.ec == std::errc() && first.ptr == text.data() + colon && second.ec == std::errc() &&
           second.ptr == text.data() + text.size();
}

}  // namespace

std::vector<MountInfoEntry> parse_mountinfo(std::string_view text) {
    std::vector<MountInfoEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;

        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const auto fields = split_spaces(line);
        // The fixed fields are 0 to 5 and the number of optional ones varies, so the dash is
        // searched from 6. With one optional field it sits at 7, the type at 8 and the source at
        // 9.
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-") ++separator;
        // Without a dash, separator ends at or past the field count, so this test also skips such
        // a line.
        if (fields.size() < 6 || separator + 2 >= fields.size()) continue;
        MountInfoEntry entry;
        if (!parse_device(fields[2], entry.major, entry.minor)) continue;
        // Decoding waits until the line is split; done earlier, a space inside a name would break
        // it into two fields.
        entry.root = decode_octal_escapes(fields[3]);
        entry.mount_point = decode_octal_escapes(fields[4]);
        entry.fs_type = decode_octal_escapes(fields[separator + 1]);
        entry.source = decode_octal_escapes(fields[separator + 2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MountInfoEntry> read_mountinfo() {
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

bool is_system_mount_point(const std::filesystem::path& mount_point) {
    // Works on the text of the path alone, so the disk is not touched and symbolic links are not
    // resolved. A path that is not absolute counts as the system's.
    const std::filesystem::path point = mount_point.lexically_normal();
    if (!point.is_absolute() || point == "/") return true;
    // Must come before the tree check, where /run would claim these mounts too.
    if (path_within(point, "/run/media")) return false;  // where udisks mounts removable media on many systems
    static const std::array<const char*, 14> system_trees = {"/proc", "/sys",  "/dev", "/run",  "/boot",
                                                             "/efi",  "/snap", "/usr", "/var",  "/etc",
                                                             "/bin",  "/sbin", "/lib", "/lib64"};
    for (const char* tree : system_trees)
        if (path_within(point, tree)) return true;
    // Separate partitions of the installed system; a drive mounted below them is still a drive.
    static const std::array<const char*, 5> system_points = {"/home", "/tmp", "/opt", "/srv", "/root"};
    for (const char* exact : system_points)
        if (point == exact) return true;
    return false;
}

std::optional<dev_t> block_device_number(const std::string& source) {
    struct stat info {};
    // The leading slash is required because a name such as "tmpfs" would otherwise be looked up in
    // the current folder. st_rdev is the device the node stands for, not the one that stores the
    // node.
    if (source.empty() || source[0] != '/' || stat(source.c_str(), &info) != 0 || !S_ISBLK(info.st_mode))
        return std::nullopt;
    return info.st_rdev;
}

std::optional<std::filesystem::path> sysfs_disk_of(dev_t device) {
    std::error_code error;
    // The sysfs entry is a symbolic link; only in the resolved path is a partition's parent its
    // disk. A link ending in block/sda/sda1 gives block/sda, and one ending in block/sda is
    // returned as it is.
    std::filesystem::path node = std::filesystem::canonical(
        fmt::format("/sys/dev/block/{}:{}", major(device), minor(device)), error);
    if (error) return std::nullopt;
    if (std::filesystem::exists(node / "partition", error)) node = node.parent_path();
    return node;
}

bool sysfs_below_external_port(const std::filesystem::path& device) {
    // The root's parent is the root itself, so the climb stops once no relative part is left.
    for (std::filesystem::path folder = device; folder.has_relative_path(); folder = folder.parent_path()) {
        std::ifstream mark(folder / "removable");
        std::string word;
        // The word is compared because block devices have a file of the same name that holds 0 or
        // 1.
        if (mark >> word && word == "removable") return true;
    }
    return false;
}

std::string decode_hex_escapes(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both hex digits must be present and valid, else the backslash is kept: \x20 becomes byte
        // 32, a space. The loop's own step adds the fourth character to the three skipped.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            unsigned value = 0;
            const auto parsed = std::from_chars(name.data() + i + 2, name.data() + i + 4, value, 16);
            if (parsed.ec == std::errc() && parsed.ptr == name.data() + i + 4) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace reelwarden::platform::linux_mounts
