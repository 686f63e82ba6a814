/*
 * Takes a stamp of a source file as it is opened and compares it with a fresh one after the last
 * read, so that a change made meanwhile comes to light.
 */
#include "transfer/source_file.h"

namespace reelwarden::transfer {

platform::FileResult<SourceFile> SourceFile::open(const std::filesystem::path& path) {
    auto file = platform::File::open_for_reading(path);
    if (!file) return std::unexpected(file.error());
    // Taken before a caller can read any byte, so a write during the copy shows as a difference.
    auto stamp = file->stamp();
    if (!stamp) return std::unexpected(stamp.error());
    return SourceFile(std::move(*file), *stamp);
}

std::expected<void, SourceCheckFailure> SourceFile::check_unchanged() const {
    auto now = file_.stamp();
    if (!now) return std::unexpected(SourceCheckFailure{now.error()});
    if (*now != opened_)
        return std::unexpected(SourceCheckFailure{
            platform::FileError{platform::FileErrorKind::other, "the source changed while it was copied"}, true});
    return {};
}

}  // namespace reelwarden::transfer
