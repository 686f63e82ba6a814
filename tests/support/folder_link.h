#pragma once
// A symbolic link to a folder, made for one test and removed with it, on either build: on Linux a link of
// the system's own; under Wine a Unix link made by the host's ln, which Wine shows as the folder it leads
// to, as a share that follows links on its server shows one. (Windows' own CreateSymbolicLinkW makes
// nothing under Wine and needs a privilege on Windows.)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "support/test_support.h"

namespace reelwarden::testing {

class FolderLink {
public:
    // `target` as the link holds it: relative to the link's folder (".", "..") or absolute.
    FolderLink(const std::filesystem::path& target, const std::filesystem::path& link) : link_(link) {
#ifdef _WIN32
        if (!running_under_wine()) {
            refused_ = "links are made here only under Wine";
            return;
        }
        const auto link_text = unix_name(link);
        const auto target_text = target.is_absolute() ? unix_name(target)
                                                      : std::optional(base::generic_utf8_path(target));
        if (!link_text || !target_text) {
            refused_ = "Wine gives no Unix name for the link";
            return;
        }
        if (host_program(L"Z:\\bin\\ln", {"-s", *target_text, *link_text}) != 0)
            refused_ = "the host's ln made no link";
#else
        if (auto refused = make_symlink(target, link, true)) refused_ = std::move(*refused);
#endif
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;
    // Removed as a link: Windows' own removal of a folder would take the empty folder it leads to instead.
    ~FolderLink() {
        if (refused_) return;
#ifdef _WIN32
        if (const auto link_text = unix_name(link_)) host_program(L"Z:\\bin\\rm", {*link_text});
#else
        std::error_code ignored;
        std::filesystem::remove(link_, ignored);
#endif
    }

    // Why no link was made; none once it is there.
    const std::optional<std::string>& refused() const { return refused_; }

private:
#ifdef _WIN32
    // Wine starts a Linux program as it starts its own; its exit status, or -1 when it did not start.
    static int host_program(const wchar_t* program, const std::vector<std::string>& arguments) {
        std::wstring line = program;
        for (const std::string& argument : arguments)
            line += L" \"" + std::filesystem::path(base::path_from_utf8(argument)).native() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return -1;
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<int>(status);
    }

    // Wine's own kernel32 has wine_get_unix_file_name, which Windows' has not.
    static std::optional<std::string> unix_name(const std::filesystem::path& path) {
        using Convert = char*(CDECL*)(LPCWSTR);
        const auto convert = reinterpret_cast<Convert>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        char* name = convert ? convert(path.c_str()) : nullptr;
        if (!name) return std::nullopt;
        std::string text(name);
        HeapFree(GetProcessHeap(), 0, name);
        return text;
    }
#endif

    std::filesystem::path link_;
    std::optional<std::string> refused_;
};

}  // namespace reelwarden::testing
