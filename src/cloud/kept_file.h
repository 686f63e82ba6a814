#pragma once
// The one rule of every file the cloud backup keeps beside uploads.json: one that cannot be read (cut short, a
// field given twice, a record lacking a field it needs) is set aside beside it, logged, and named in the main
// window, so nothing it held is lost or overwritten unsaid.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

struct SetAside {
    std::filesystem::path file;
    std::string what;    // "upload queue", …: what the file keeps
    std::string reason;  // why it cannot be read
    // Where its bytes went; none: they could not be set aside, so the file is left as it is and not written
    // this run.
    std::optional<std::filesystem::path> kept_as;
    std::string failure{};  // why it could not be set aside
    bool operator==(const SetAside&) const = default;
};

// Moves the file to "<name>.bak" (or the next free ".bak.N"), or where it cannot be moved writes the `bytes`
// read of it there, and logs it on the cloud backup's target.
SetAside set_aside_unreadable(const std::filesystem::path& file, std::string_view what, std::string reason,
                              std::optional<std::string_view> bytes);

// What the main window says of it.
std::string set_aside_notice(const SetAside& set_aside);

}  // namespace reelwarden::cloud
