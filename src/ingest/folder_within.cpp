/*
 * Answers by identity first, climbing from the inner folder through its parents, and then by the
 * resolved paths.
 */
#include "ingest/folder_within.h"

#include "platform/file_io.h"
#include "platform/path_within.h"

namespace reelwarden::ingest {

bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const auto a = platform::resolved_path(inner);
    const auto b = platform::resolved_path(outer);
    const auto outer_identity = platform::identity_followed(b);
    for (auto folder = a; outer_identity && !folder.empty(); folder = platform::parent_folder(folder)) {
        if (platform::identity_followed(folder) == outer_identity) return true;
        // A folder that is its own parent would otherwise keep the loop running forever.
        if (folder == platform::parent_folder(folder)) break;
    }
    return platform::path_within(a, b);
}

}  // namespace reelwarden::ingest
