#include "platform/windows/win32.h"

#include <fmt/format.h>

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

// "\\?\" or "//?/", in either separators.
bool has_long_prefix(std::wstring_view text) {
    return text.size() >= 4 && is_separator(text[0]) && is_separator(text[1]) && text[2] == L'?' &&
           is_separator(text[3]);
}

bool is_volume_path(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    return has_long_prefix(text) && text.substr(4, 7) == L"Volume{";
}

}  // namespace

std::filesystem::path unprefixed(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    if (!has_long_prefix(text)) return path;
    const std::wstring_view rest = std::wstring_view(text).substr(4);
    const auto letter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    if (rest.size() == 2 && letter(rest[0]) && rest[1] == L':') return std::wstring(rest) + L'\\';  // the drive
    if (rest.size() >= 3 && letter(rest[0]) && rest[1] == L':' && is_separator(rest[2]))
        return std::filesystem::path(std::wstring(rest)).make_preferred();
    if (rest.size() >= 4 && CompareStringOrdinal(rest.data(), 3, L"UNC", 3, TRUE) == CSTR_EQUAL &&
        is_separator(rest[3]))
        return std::filesystem::path(LR"(\\)" + std::wstring(rest.substr(4))).make_preferred();
    return path;
}

std::filesystem::path full_path(const std::filesystem::path& path) {
    if (is_volume_path(path)) return std::filesystem::path(path).make_preferred();
    std::filesystem::path full = unprefixed(path);
    full.make_preferred();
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

std::wstring system_path(const std::filesystem::path& path) {
    // A device ("\\.\PhysicalDrive1") and a volume are named as they are given.
    if (path.native().starts_with(LR"(\\.\)")) return path.native();
    if (is_volume_path(path)) return std::filesystem::path(path).make_preferred().native();
    // The prefixed form is taken as it stands: "." and ".." are resolved in the full path already.
    std::wstring text = full_path(path).native();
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
