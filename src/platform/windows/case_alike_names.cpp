#include "platform/windows/case_alike_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/escaped_name.h"
#include "platform/file_io.h"
#include "platform/path_within.h"
#include "platform/windows/win32.h"

namespace reelwarden::platform::win32 {
namespace {

// The folder's entries by name with the file id each is listed with. A name listed more than once is left
// out, as the listing cannot tell its entries apart; so is every name where the drive gives no ids.
std::map<std::wstring, std::uint64_t> listed_ids(const std::filesystem::path& folder) {
    std::map<std::wstring, std::uint64_t> ids;
    HANDLE handle = CreateFileW(system_path(folder).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ids;
    std::map<std::wstring, std::size_t> times;
    alignas(LARGE_INTEGER) std::array<std::byte, 64 * 1024> buffer;
    while (GetFileInformationByHandleEx(handle, FileIdBothDirectoryInfo, buffer.data(),
                                        static_cast<DWORD>(buffer.size()))) {
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (entry->FileId.QuadPart != 0) ids[name] = static_cast<std::uint64_t>(entry->FileId.QuadPart);
            ++times[std::move(name)];
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    CloseHandle(handle);
    for (const auto& [name, count] : times)
        if (count > 1) ids.erase(name);
    return ids;
}

struct Alike {
    std::wstring name;
    std::optional<std::uint64_t> own;     // the id it is listed with
    std::optional<FileIdentity> reached;  // what opening it reaches
};

// The entry of `group` whose file `name` reaches instead of its own, if any: by the listing's ids where the
// drive gives them (where it reaches none of the group's, the first other is named), else one that reaches
// the same file (the two cannot both be their own).
const Alike* reached_other(const Alike& name, std::span<const Alike> group) {
    if (!name.reached) return nullptr;
    if (name.own && name.reached->inode == *name.own) return nullptr;
    const Alike* first_other = nullptr;
    for (const Alike& other : group) {
        if (&other == &name) continue;
        if (!first_other) first_other = &other;
        if (name.own ? other.own == name.reached->inode : other.reached == name.reached) return &other;
    }
    return name.own ? first_other : nullptr;
}

}  // namespace

NamesReachingOthers names_reaching_others(const std::filesystem::path& folder,
                                          std::span<const WIN32_FIND_DATAW> listed) {
    std::map<std::string, std::vector<std::wstring>> by_case;
    for (const WIN32_FIND_DATAW& data : listed) {
        auto& names = by_case[name_key(utf8(data.cFileName))];
        if (std::ranges::find(names, std::wstring_view(data.cFileName)) == names.end())
            names.emplace_back(data.cFileName);
    }
    std::erase_if(by_case, [](const auto& group) { return group.second.size() < 2; });
    NamesReachingOthers refused;
    if (by_case.empty()) return refused;
    const std::map<std::wstring, std::uint64_t> ids = listed_ids(folder);
    for (const auto& [key, names] : by_case) {
        std::vector<Alike> group;
        for (const std::wstring& name : names) {
            const auto id = ids.find(name);
            group.push_back(
                {name, id != ids.end() ? std::optional(id->second) : std::nullopt, identity_of(folder / name)});
        }
        for (const Alike& name : group)
            if (const Alike* other = reached_other(name, group))
                refused.emplace(name.name,
                                fmt::format("Windows cannot read the name {}: it reaches {}{}, which the "
                                            "folder lists too, alike but for case",
                                            base::escaped_name(utf8(name.name)), name.own ? "" : "the same file as ",
                                            base::escaped_name(utf8(other->name))));
    }
    return refused;
}

}  // namespace reelwarden::platform::win32
