/*
 * Builds ExifToolError values and turns them into the message people read. The named constructors
 * go through error_of and fill only the fields their kind uses; describe then switches on the kind
 * and reads those same fields, so a new kind needs a change on both sides.
 */
#include "exiftool/exiftool.h"

#include <fmt/format.h>

#include "base/utf8_path.h"

namespace reelwarden::exiftool {

namespace {
// Fields other than the kind keep their defaults: empty text, no tried paths, 0 seconds.
ExifToolError error_of(ExifToolError::Kind kind) {
    ExifToolError error;
    error.kind = kind;
    return error;
}
ExifToolError error_of(ExifToolError::Kind kind, std::string text) {
    ExifToolError error = error_of(kind);
    error.text = std::move(text);
    return error;
}
}  // namespace

ExifToolError ExifToolError::not_found(std::vector<std::filesystem::path> tried) {
    ExifToolError error = error_of(Kind::NotFound);
    error.tried = std::move(tried);
    return error;
}
ExifToolError ExifToolError::spawn(std::string system_message) {
    return error_of(Kind::Spawn, std::move(system_message));
}
ExifToolError ExifToolError::timeout(std::int64_t seconds) {
    ExifToolError error = error_of(Kind::Timeout);
    // Kept as a number and worded only in describe: 30 becomes "exiftool did not answer within
    // 30s".
    error.seconds = seconds;
    return error;
}
ExifToolError ExifToolError::exited() { return error_of(Kind::Exited); }
ExifToolError ExifToolError::failed(std::string text) { return error_of(Kind::Failed, std::move(text)); }
ExifToolError ExifToolError::unexpected_output(std::string text) {
    return error_of(Kind::UnexpectedOutput, std::move(text));
}

std::string describe(const ExifToolError& error) {
    switch (error.kind) {
        case ExifToolError::Kind::NotFound: {
            std::vector<std::string> paths;
            // Paths are converted for display here, while the error itself keeps them unchanged
            // for comparison.
            for (const auto& path : error.tried) paths.push_back(base::display_path(path));
            return fmt::format("exiftool not found; looked in: {}", fmt::join(paths, ", "));
        }
        case ExifToolError::Kind::Spawn: return fmt::format("cannot start exiftool: {}", error.text);
        case ExifToolError::Kind::Timeout: return fmt::format("exiftool did not answer within {}s", error.seconds);
        case ExifToolError::Kind::Exited: return "exiftool exited unexpectedly";
        case ExifToolError::Kind::Failed: return fmt::format("exiftool: {}", error.text);
        case ExifToolError::Kind::UnexpectedOutput: return fmt::format("unexpected exiftool output: {}", error.text);
    }
    // Reached only if kind holds a value outside the enumerators, as each listed case returns.
    return "exiftool failed";
}

}  // namespace reelwarden::exiftool
