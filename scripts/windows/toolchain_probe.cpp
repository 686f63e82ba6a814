// Builds and runs only when the Windows toolchain has all the core asks of it: C++23's std::expected,
// std::jthread and std::filesystem, the four header-only libraries, and the Win32 calls of file copies.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <windows.h>

#include <cstdio>
#include <expected>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <thread>

namespace {

// Gives the probe both outcomes of std::expected: half(4) holds 2, while half(3) holds the text "3
// is odd".
std::expected<int, std::string> half(int value) {
    if (value % 2 != 0) return std::unexpected(fmt::format("{} is odd", value));
    return value / 2;
}

// Returns the exit code, so main can report a failed step and stop in one statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "probe: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    if (half(4) != 2 || half(3).error() != "3 is odd") return fail("std::expected");

    // A plain int is enough: the jthread's destructor joins at the end of its block, so the write
    // is complete before the value is read.
    int from_thread = 0;
    { std::jthread worker([&] { from_thread = 7; }); }
    if (from_thread != 7) return fail("std::jthread");

    // The process id keeps probes that run at the same time out of each other's folder. Ids are
    // reused, so leftovers under the same name are removed first.
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("probe-{}", GetCurrentProcessId());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto log_path = folder / "probe.log";
    {
        // The block limits the logger's life. Dropping it from spdlog's registry and leaving the
        // block releases both references, which closes the file; Windows could otherwise refuse to
        // move it below.
        auto logger = spdlog::basic_logger_mt("probe", log_path.string());
        logger->info("{}", nlohmann::json{{"hash", XXH64("abc", 3, 0)}}.dump());
        logger->flush();
        spdlog::drop("probe");
    }
    if (std::filesystem::file_size(log_path) == 0) return fail("spdlog");

    const auto moved = folder / "moved.log";
    if (!MoveFileExW(log_path.c_str(), moved.c_str(), 0)) return fail("MoveFileExW");
    std::FILE* other = _wfopen((folder / "other").c_str(), L"wb");
    if (other == nullptr) return fail("_wfopen");
    std::fclose(other);
    // The first move left a file at this target, so a second move with no flags has to fail, and
    // with this very error. GetLastError is read only after the call has failed, since || stops at
    // a success.
    if (MoveFileExW((folder / "other").c_str(), moved.c_str(), 0) || GetLastError() != ERROR_ALREADY_EXISTS)
        return fail("MoveFileExW replaced a file without MOVEFILE_REPLACE_EXISTING");

    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free) || total.QuadPart == 0)
        return fail("GetDiskFreeSpaceExW");

    std::filesystem::remove_all(folder);
    std::printf("probe: the Windows toolchain works (XXH64 of \"abc\" is %016llx)\n",
                static_cast<unsigned long long>(XXH64("abc", 3, 0)));
    return 0;
}
