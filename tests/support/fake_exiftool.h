#pragma once
// The tests' stand-in for ExifTool (support/fake_exiftool.cpp, built for this system), which speaks its
// "-stay_open" protocol and misbehaves on request, for the failures the real program cannot be made to
// show: hanging, dying, stray marker lines.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>

#include <tlhelp32.h>
#else
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#endif

#include "support/test_support.h"

namespace reelwarden::testing {

// Commands the stand-in understands, by their first argument:
//   -ver         prints 12.99
//   hang         never answers
//   die          ends the process
//   quit         answers, then ends the process
//   slow         answers its process id after half a second
//   stray        prints lines that hold the marker with something around it, then the marker with a CR
//   -json -n -Together ...   a read that waits (up to 2 s) until three such reads are in progress, then
//                answers "[]"; it records how many it saw and how many files it was asked for (see
//                together_records)
//   anything     prints every argument on its own line
// Made with `answers`, it also answers reads and writes as ExifTool does, without reading a tag:
//   -json ...                 one object with the SourceFile alone per named file that exists, in request
//                             order, as `exiftool -json` does (on Windows with slashes for backslashes);
//                             an error line for each one missing; with -progress each file's
//                             "======== NAME [k/N]" line on stderr, and none for a file named hangs.xmp
//                             (it hangs there) or dies.xmp (the process ends there)
//   -overwrite_original ...   appends the command, one argument a line and then "-execute", to `commands`
//                             beside the program, and creates or updates the file named last
// With `ignore_stop`, "-stay_open False" is not obeyed; made `mute`, it ends at once without a word. Every
// process appends its id to `pids` beside it.
// Tests reach it through REELWARDEN_FAKE_EXIFTOOL (see reelwarden_test's FAKE_EXIFTOOL in cmake/testing.cmake).
struct FakeExifTool {
    bool ignore_stop = false;
    bool answers = false;
    bool mute = false;
};

// The stand-in copied into `dir`, where it keeps its `pids` and `commands`.
inline std::filesystem::path write_fake_exiftool(const TempDir& dir, FakeExifTool options) {
    const std::filesystem::path built = REELWARDEN_FAKE_EXIFTOOL;
    const auto program = dir / built.filename();
    std::filesystem::copy_file(built, program);
    if (options.ignore_stop) write_file(dir / "ignore-stop", "");
    if (options.answers) write_file(dir / "answers", "");
    if (options.mute) write_file(dir / "mute", "");
    return program;
}

inline std::filesystem::path write_fake_exiftool(const TempDir& dir, bool ignore_stop = false) {
    return write_fake_exiftool(dir, FakeExifTool{.ignore_stop = ignore_stop});
}

// What each "-Together" read recorded under `kind` ("seen": the reads in progress it saw, "files": the files
// it was asked for), one number a read, in no particular order.
inline std::vector<std::size_t> together_records(const std::filesystem::path& dir, const std::string& kind) {
    std::vector<std::size_t> numbers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "together", error)) {
        if (!entry.path().filename().string().starts_with(kind + '.')) continue;
        std::size_t n = 0;
        if (std::ifstream(entry.path()) >> n) numbers.push_back(n);
    }
    return numbers;
}

// Processes whose parent is `parent` (this test process by default), zombies included.
#ifdef _WIN32
inline std::vector<long> child_processes(long parent_id = static_cast<long>(GetCurrentProcessId())) {
    std::vector<long> children;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (static_cast<long>(entry.th32ParentProcessID) == parent_id) children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}
#else
inline std::vector<long> child_processes(long parent_id = getpid()) {
    std::vector<long> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == parent_id)
            children.push_back(std::stol(name));
    }
    closedir(proc);
    return children;
}
#endif

}  // namespace reelwarden::testing
