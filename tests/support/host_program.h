#pragma once
// Under Wine, a program of the host run to its end from a test (/bin/ln, /usr/bin/mkfifo), for what Windows'
// own calls cannot make there; and the host's name of a Windows path.
#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8_path.h"
#include "platform/windows/command_line.h"
#include "support/test_support.h"

namespace reelwarden::testing {

// Wine's own kernel32 has wine_get_unix_file_name, which Windows' has not.
inline std::optional<std::string> host_name_of(const std::filesystem::path& path) {
    using Convert = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    if (!name) return std::nullopt;
    std::string text(name);
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// Runs the host's `program` (its own path, "/bin/ln") with `arguments` and waits for its end: its exit
// status, or -1 when it did not start or did not end within a minute. Wine starts a host program without
// waiting for it, so the host's shell writes the status into a file of the test's own, which is waited for.
inline int host_program(const std::string& program, const std::vector<std::string>& arguments) {
    const TempDir dir;
    const auto status_file = host_name_of(dir / "status");
    if (!status_file) return -1;
    std::vector<std::wstring> words{L"Z:\\bin\\sh", L"-c", L"\"$@\"; echo $? > \"$0.part\"; mv \"$0.part\" \"$0\""};
    for (const std::string& word : std::vector<std::string>{*status_file, program})
        words.push_back(base::path_from_utf8(word).native());
    for (const std::string& argument : arguments) words.push_back(base::path_from_utf8(argument).native());
    std::wstring line = platform::win32::command_line(words);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(dir / "status")) {
        if (std::chrono::steady_clock::now() > give_up) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::stoi(read_file(dir / "status"));
}

}  // namespace reelwarden::testing
#endif
