#include "platform/windows/win32.h"

#include <fmt/format.h>

#include <vector>

#include "base/ascii.h"

namespace reelwarden::platform::win32 {

std::wstring utf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string utf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), length, nullptr, nullptr);
    return out;
}

namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "\\?\" or "\\.\" (the device namespace), in either separators.
bool has_namespace_prefix(std::wstring_view text, wchar_t mark) {
    return text.size() >= 4 && is_separator(text[0]) && is_separator(text[1]) && text[2] == mark &&
           is_separator(text[3]);
}

bool in_system_namespace(std::wstring_view text) {
    return has_namespace_prefix(text, L'?') || has_namespace_prefix(text, L'.');
}

// "\\server\share" of a text that begins with two separators and no namespace prefix: its length, or 0 where
// the text names no share (not a share's, or "\\server" alone).
std::size_t share_length(std::wstring_view text) {
    if (text.size() < 3 || !is_separator(text[0]) || !is_separator(text[1]) || in_system_namespace(text)) return 0;
    const auto next_separator = [&](std::size_t from) {
        std::size_t at = from;
        while (at < text.size() && !is_separator(text[at])) ++at;
        return at;
    };
    const std::size_t server_end = next_separator(2);
    if (server_end == 2 || server_end == text.size()) return 0;
    const std::size_t share_end = next_separator(server_end + 1);
    return share_end == server_end + 1 ? 0 : share_end;
}

// The names below a share's root, "." and ".." taken away by their text (never above the share), every
// other name kept as it is: a trailing dot or space is part of a name.
std::wstring names_below_share(std::wstring_view rest) {
    std::vector<std::wstring_view> names;
    for (std::size_t at = 0; at < rest.size();) {
        std::size_t end = at;
        while (end < rest.size() && !is_separator(rest[end])) ++end;
        const std::wstring_view name = rest.substr(at, end - at);
        if (name == L"..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::wstring below;
    for (const std::wstring_view name : names) (below += L'\\') += name;
    if (!rest.empty() && is_separator(rest.back())) below += L'\\';  // "\\server\share\", as "C:\"
    return below;
}

}  // namespace

std::filesystem::path unprefixed(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    const bool long_form = has_namespace_prefix(text, L'?');
    if (!long_form && !has_namespace_prefix(text, L'.')) return path;
    const std::wstring_view rest = std::wstring_view(text).substr(4);
    // "\\?\Z:" is the drive; "\\.\Z:" is its device, which DeviceIoControl opens, and stays.
    if (long_form && rest.size() == 2 && base::ascii::is_letter(rest[0]) && rest[1] == L':')
        return std::wstring(rest) + L'\\';
    if (rest.size() >= 3 && base::ascii::is_letter(rest[0]) && rest[1] == L':' && is_separator(rest[2]))
        return std::filesystem::path(std::wstring(rest)).make_preferred();
    if (rest.size() >= 4 && CompareStringOrdinal(rest.data(), 3, L"UNC", 3, TRUE) == CSTR_EQUAL &&
        is_separator(rest[3]))
        return std::filesystem::path(LR"(\\)" + std::wstring(rest.substr(4))).make_preferred();
    return path;
}

std::optional<std::wstring> share_of(const std::filesystem::path& path) {
    const std::filesystem::path plain = std::filesystem::path(unprefixed(path)).make_preferred();
    const std::size_t length = share_length(plain.native());
    if (length == 0) return std::nullopt;
    return plain.native().substr(0, length);
}

std::filesystem::path full_path(const std::filesystem::path& path) {
    std::filesystem::path full = unprefixed(path);
    full.make_preferred();
    const std::wstring& text = full.native();
    // A volume ("\\?\Volume{...}"), a device ("\\.\PhysicalDrive1") and the like have no other form.
    if (in_system_namespace(text)) return full;
    // std::filesystem gives "\\server\share" no root name: it would root it at the working drive.
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
        const std::size_t share = share_length(text);
        if (share == 0) return full;  // "\\server" alone names no folder, and nothing on any drive
        return text.substr(0, share) + names_below_share(std::wstring_view(text).substr(share));
    }
    if (!full.is_absolute()) {
        std::error_code ignored;
        if (!full.has_root_name() && !full.has_root_directory()) {
            full = std::filesystem::current_path(ignored) / full;
        } else {
            // "C:clip.mov" starts in C:'s working folder, "\clip.mov" at the working drive's root: the system
            // resolves only the root, which has no name to lose, and the rest is joined as it stands.
            const std::filesystem::path root = full.has_root_directory() ? full.root_directory() : full.root_name();
            full = std::filesystem::absolute(root, ignored) / full.relative_path();
        }
    }
    return full.lexically_normal();
}

std::filesystem::path root_of(const std::filesystem::path& full) {
    const std::wstring& text = full.native();
    if (in_system_namespace(text)) {
        std::size_t end = 4;
        while (end < text.size() && !is_separator(text[end])) ++end;
        return text.substr(0, end);
    }
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) {
        const std::size_t share = share_length(text);
        return share == 0 ? text : text.substr(0, share);
    }
    return full.root_path();
}

std::wstring system_path(const std::filesystem::path& path) {
    // The prefixed form is taken as it stands: "." and ".." are resolved in the full path already.
    const std::filesystem::path full = full_path(path);
    const std::wstring& text = full.native();
    if (in_system_namespace(text)) return text;  // a device ("\\.\PhysicalDrive1", "\\.\E:") or a volume
    if (text.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + text.substr(2);
    return LR"(\\?\)" + text;
}

std::string error_text(DWORD code) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = length ? std::wstring(message, length) : L"";
    if (message) LocalFree(message);
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty()) text = L"Unknown error";
    return fmt::format("{} (os error {})", utf8(text), code);
}

}  // namespace reelwarden::platform::win32
