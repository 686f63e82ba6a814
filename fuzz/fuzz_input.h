#pragma once
// What the fuzz targets share: the input as text or pieces, as a file for readers that take a path, and
// the check that ends the run when a reader breaks its own promise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each `separator`; a target that takes several texts reads them in this order.
inline std::vector<std::string_view> pieces(std::string_view text, char separator = '\0') {
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = text.find(separator);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

// A broken promise is a finding: say which, and end as a crash does, so the fuzzer keeps the input.
inline void expect(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

// An empty folder of this process's own, in memory where the system has /dev/shm (flushing there costs
// nothing); each call empties it, and it goes at exit.
inline const std::filesystem::path& scratch_folder() {
    // Never destroyed: the exit handler still needs it.
    static const std::filesystem::path& folder = *[] {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string name = (base / "reelwarden-fuzz-XXXXXX").string();
        expect(mkdtemp(name.data()) != nullptr, "a scratch folder can be made");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_folder(), ignored);
        });
        return new std::filesystem::path(name);
    }();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    return folder;
}

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    expect(out.good(), "a scratch file can be written");
}

}  // namespace reelwarden::fuzz
