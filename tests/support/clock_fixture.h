/*
 * Builds the list of scanned files and the capture map in memory, the two kept in step by file
 * path. Tests add files through the fixture, which derives the path, stem and extension from the
 * name, and refer to them afterwards by index.
 */
#pragma once
// Source files and capture information for the clock tests, without a card on disk.
#include <ctime>
#include <string>

#include "clock/capture_info.h"
#include "platform/civil_time.h"
#include "support/test_support.h"

namespace reelwarden::testing {

// The casts do not check ranges: a month of 300 would wrap to 44.
inline platform::LocalDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, std::uint32_t ns = 0) {
    return platform::LocalDateTime{.year = y,
                                   .month = std::uint8_t(mo),
                                   .day = std::uint8_t(d),
                                   .hour = std::uint8_t(h),
                                   .minute = std::uint8_t(mi),
                                   .second = std::uint8_t(s),
                                   .nanosecond = ns};
}

// Files on a card at /card, with their capture information.
struct ClockFixture {
    std::vector<plan::ScannedFile> files;
    clock::CaptureMap capture;

    // Returns an index because a reference into `files` could dangle once the vector grows.
    std::size_t add(const std::string& name, base::MediaKind kind,
                    std::optional<clock::CaptureInfo> info = std::nullopt, const std::string& folder = "100CAM") {
        const auto parts = plan::split_file_name(name);
        files.push_back(plan::ScannedFile{.path = "/card/" + folder + "/" + name,
                                          .camera_folder = folder,
                                          .stem = parts.stem,
                                          .ext = parts.ext,
                                          .kind = kind});
        // A file without information gets no entry at all, not an empty one. Adding the same
        // folder and name twice gives two files sharing one entry, which holds the later
        // information.
        if (info) capture[files.back().path] = *info;
        return files.size() - 1;
    }

    // A photo of `model` captured at `time`.
    std::size_t photo(const std::string& name, const std::string& model, const platform::LocalDateTime& time,
                      std::optional<std::string> serial = std::nullopt) {
        return add(name, base::MediaKind::Jpeg, clock::CaptureInfo{.model = model, .serial = serial, .captured = time});
    }
};

}  // namespace reelwarden::testing
