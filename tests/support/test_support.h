#pragma once
// Shared by the tests: a real temporary folder, environment overrides, small file helpers.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#ifdef _WIN32
#include <windows.h>

#include <random>
#include <stdlib.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/file_time.h"
#include "platform/file_io.h"

namespace reelwarden::testing {

#ifdef _WIN32
// The form the program's own calls give a path: a name that ends in a dot or a space and a path past 260
// characters reach the disk as they are.
inline std::filesystem::path long_form(const std::filesystem::path& path) {
    if (!path.is_absolute() || path.native().starts_with(L"\\\\?\\")) return path;
    std::wstring text = path.lexically_normal().native();
    for (wchar_t& c : text)
        if (c == L'/') c = L'\\';
    return text.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + text.substr(2) : L"\\\\?\\" + text;
}

// Everything below `folder` and the folder itself, through the long-path form: std::filesystem's own removal
// never reaches a name that ends in a dot or a space, and goes round it for ever.
inline void remove_tree(const std::filesystem::path& folder) {
    const std::wstring base = long_form(folder).native();
    WIN32_FIND_DATAW found;
    if (HANDLE search = FindFirstFileW((base + L"\\*").c_str(), &found); search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = base + L"\\" + name;
            const bool folder_entry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (folder_entry && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                remove_tree(path);
                continue;
            }
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (folder_entry)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    SetFileAttributesW(base.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(base.c_str());
}
#else
inline const std::filesystem::path& long_form(const std::filesystem::path& path) { return path; }
#endif

// Polls until `done` holds; false after `limit`.
inline bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
#ifdef _WIN32
        // Windows has no mkdtemp: a random name that create_directory makes anew, else another one.
        std::random_device random;
        for (int attempt = 0; path_.empty(); ++attempt) {
            if (attempt == 100) std::abort();
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("reelwarden-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) path_ = candidate;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "reelwarden-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
#endif
    }
    ~TempDir() {
#ifdef _WIN32
        remove_tree(path_);
#else
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
#endif
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Sets (or unsets, with nullopt) an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
#ifdef _WIN32
    // An empty value removes the variable on Windows.
    static void setenv(const char* name, const char* value, int) { _putenv_s(name, value); }
    static void unsetenv(const char* name) { _putenv_s(name, ""); }
#endif
    std::string name_;
    std::optional<std::string> old_;
};

// Windows takes its time zone from the system's settings, never from TZ: there a test can only ask for the
// zone the system has. The Windows tests run once with the system zone set to UTC and again, those with
// local times, set to Berlin's rules.
inline bool can_set_time_zone([[maybe_unused]] std::string_view name) {
#ifdef _WIN32
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    const bool summer_time = kind != TIME_ZONE_ID_UNKNOWN && zone.DaylightBias != 0;
    if (name == "UTC" || name == "UTC0") return zone.Bias == 0 && !summer_time;
    if (name == "Europe/Berlin" || name == "CET-1CEST,M3.5.0,M10.5.0/3")
        return zone.Bias == -60 && summer_time && zone.DaylightBias == -60 && zone.DaylightDate.wMonth == 3 &&
               zone.StandardDate.wMonth == 10;
    return false;
#else
    return true;
#endif
}
#define REELWARDEN_SKIP_WITHOUT_TZ(name)               \
    if (!reelwarden::testing::can_set_time_zone(name)) \
    GTEST_SKIP() << "Windows takes the time zone from its settings, not from TZ, and they are not " << (name)

// The computer's time zone for the life of the guard; the C library re-reads TZ on the way in and out.
// On Windows the guard leaves TZ alone: the system's zone is the one the test checked for, and the C
// library there would read TZ by rules of its own.
class TimeZone {
public:
#ifdef _WIN32
    explicit TimeZone(const char*) {}
#else
    explicit TimeZone(const char* name) : guard_(std::make_unique<EnvGuard>("TZ", name)) { tzset(); }
    ~TimeZone() {
        guard_.reset();  // TZ is restored before the C library reads it again
        tzset();
    }
#endif
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::unique_ptr<EnvGuard> guard_;
};

// Makes a symbolic link, or says why the system cannot (Wine has no symbolic links for its programs).
inline std::optional<std::string> make_symlink(const std::filesystem::path& target, const std::filesystem::path& link,
                                               bool directory = false) {
    std::error_code error;
    if (directory)
        std::filesystem::create_directory_symlink(target, link, error);
    else
        std::filesystem::create_symlink(target, link, error);
    if (error) return "this system makes no symbolic links here: " + error.message();
    return std::nullopt;
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
    (void)platform::create_folders(path.parent_path());
    std::ofstream out(long_form(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sets a file's size, sparse where it grows. std::filesystem::resize_file on Windows refuses a size larger
// than the drive's free space ("File too large"), though nothing of it is written.
inline void set_size(const std::filesystem::path& path, std::uint64_t size) {
#ifdef _WIN32
    HANDLE file = CreateFileW(long_form(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool set = file != INVALID_HANDLE_VALUE && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                     SetEndOfFile(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!set) throw std::runtime_error("cannot set the size of " + path.string());
#else
    std::filesystem::resize_file(path, size);
#endif
}

// Sets a file's or a folder's write time (std::filesystem sets no folder's time on Windows).
inline void set_modified(const std::filesystem::path& path, base::FileTime modified) {
#ifdef _WIN32
    HANDLE file = CreateFileW(long_form(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const FILETIME time{static_cast<DWORD>(modified & 0xFFFFFFFFu), static_cast<DWORD>(modified >> 32)};
    SetFileTime(file, nullptr, &time, &time);
    CloseHandle(file);
#else
    const std::timespec times[2] = {base::timespec_from_file_time(modified), base::timespec_from_file_time(modified)};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
#endif
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(long_form(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifdef _WIN32
inline bool running_as_root() { return false; }  // mounting file systems is for the Linux build's tests
// Wine's own ntdll has wine_get_version, which Windows' has not.
inline bool running_under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
#else
inline bool running_as_root() { return geteuid() == 0; }
#endif

// A program on the search path, for tests that use a real tool.
inline bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace reelwarden::testing
