#include "platform/dir_entries.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "platform/file_io.h"
#include "platform/path_within.h"
#include "platform/windows/case_alike_names.h"
#include "platform/windows/find_files.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

DirEntry entry_of(const std::filesystem::path& path, DWORD attributes, bool link, std::uint64_t size,
                  const FILETIME& written, const FILETIME& created) {
    DirEntry entry{
        .path = path,
        .name = base::utf8_path(path.filename()),
        .directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
        .symlink = link,
        .regular = !link && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0,
        .read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0,
        .size = size,
        .modified = win32::file_time_of(written),
    };
    if (const base::FileTime birth = win32::file_time_of(created); birth != 0) entry.created = birth;
    return entry;
}

// Why a listed name would be more than one name as a path, or nothing: a separator would make it a path below
// the folder (or, with "..", above it) and a drive prefix ("z:same.jpg") a file of that drive's working
// folder. Names Windows keeps hold neither; a share or Wine can list them. Any other colon (colon:star*.jpg)
// is left to the destinations' name rule, which refuses a copy named with it.
std::optional<std::string> why_not_one_name(std::wstring_view name) {
    std::vector<std::string> separators;
    for (const std::string_view separator : {"\\", "/"})
        if (name.find(static_cast<wchar_t>(separator.front())) != std::wstring_view::npos)
            separators.emplace_back(separator);
    const bool drive = name.size() >= 2 && name[1] == L':' && base::ascii::is_letter(name[0]);
    std::vector<std::string> reasons;
    if (!separators.empty()) reasons.push_back(fmt::format("no name there can hold {}", fmt::join(separators, " or ")));
    if (drive)
        reasons.push_back(fmt::format("a name there cannot begin with a drive ({})", win32::utf8(name.substr(0, 2))));
    if (reasons.empty()) return std::nullopt;
    return fmt::format("Windows cannot read the name {}: {}", base::escaped_name(win32::utf8(name)),
                       fmt::join(reasons, ", and "));
}

// Such a name is refused by itself, never joined as a path: the entry is its folder's, by the name's own bytes.
DirError refused_name(const std::filesystem::path& folder, std::wstring_view name, std::string why, DWORD attributes) {
    return DirError{folder, std::move(why), win32::utf8(name), (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0};
}

// A name listed more than once, which no Windows drive holds: a share or Wine lists so the names of a Linux
// drive that are not UTF-8 (IMG_\xE9.JPG and IMG_\xE8.JPG both as IMG_\uFFFD.JPG). The name reaches one of
// them only, whichever the system takes, so neither is read by it.
std::string listed_alike(std::wstring_view name, std::size_t times) {
    return fmt::format(
        "Windows cannot read the name {}: the folder lists it {}, and that name reaches only one "
        "of them",
        base::escaped_name(win32::utf8(name)), times == 2 ? "twice" : fmt::format("{} times", times));
}

}  // namespace

std::string describe(const DirError& error) {
    return fmt::format("{}: {}", base::utf8_path(error.path), error.message);
}

std::expected<std::vector<std::expected<DirEntry, DirError>>, DirError> list_dir(const std::filesystem::path& folder) {
    auto found = win32::find_files(folder);
    if (!found) return std::unexpected(DirError{folder, win32::error_text(found.error())});
    std::map<std::wstring_view, std::size_t> times_listed;
    for (const WIN32_FIND_DATAW& data : *found) ++times_listed[data.cFileName];
    const win32::NamesReachingOthers reaching_others = win32::names_reaching_others(folder, *found);
    // By name, as the entry's own bytes: an entry refused by its name has no DirEntry to carry it.
    std::vector<std::pair<std::string, std::expected<DirEntry, DirError>>> named;
    for (const WIN32_FIND_DATAW& data : *found) {
        const std::wstring_view name = data.cFileName;
        std::optional<std::string> why = why_not_one_name(name);
        if (const std::size_t times = times_listed[name]; !why && times > 1) why = listed_alike(name, times);
        if (const auto other = reaching_others.find(name); !why && other != reaching_others.end()) why = other->second;
        if (why) {
            named.emplace_back(win32::utf8(name),
                               std::unexpected(refused_name(folder, name, std::move(*why), data.dwFileAttributes)));
            continue;
        }
        const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        DirEntry entry = entry_of(folder / data.cFileName, data.dwFileAttributes, win32::is_link(data), size,
                                  data.ftLastWriteTime, data.ftCreationTime);
        named.emplace_back(entry.name, std::move(entry));
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::expected<DirEntry, DirError>> entries;
    entries.reserve(named.size());
    for (auto& [name, entry] : named) entries.push_back(std::move(entry));
    return entries;
}

std::expected<DirEntry, DirError> entry_metadata(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(win32::system_path(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(DirError{path, win32::error_text(GetLastError())});
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!read) return std::unexpected(DirError{path, win32::error_text(error)});
    const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return entry_of(path, info.dwFileAttributes, false, size, info.ftLastWriteTime, info.ftCreationTime);
}

namespace {

// Wine names some places without the trailing dots and spaces of their folders' names ("101CANON." as
// "101CANON", but "102CANON \CON.JPG" as it is), as Windows' own resolution of a name would read them: two
// places are one where their names are alike but for those.
std::filesystem::path without_trailing_dots(const std::filesystem::path& path) {
    std::filesystem::path trimmed;
    for (const std::filesystem::path& part : path) {
        std::wstring name = part.native();
        while (name.size() > 1 && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
        trimmed /= name;
    }
    return trimmed;
}

}  // namespace

LinkTarget link_target(const DirEntry& file, const std::filesystem::path& reached_folder) {
    auto reached = reached_path(file.path);
    if (file.symlink) return {.link = true, .leads_to = reached ? std::optional(*reached) : std::nullopt};
    // Where the system cannot say, the file is judged by its attributes.
    if (!reached || reached_folder.empty()) return {};
    const std::filesystem::path own = without_trailing_dots(reached_folder / file.path.filename());
    const std::filesystem::path there = without_trailing_dots(*reached);
    if (path_within(there, own) && path_within(own, there)) return {};
    return {.link = true, .leads_to = std::move(*reached)};
}

}  // namespace reelwarden::platform
