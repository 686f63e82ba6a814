#include "ingest/folder_within.h"

#include "platform/file_io.h"

namespace reelwarden::ingest {

bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code error;
    const auto a = std::filesystem::weakly_canonical(std::filesystem::absolute(inner, error), error);
    const auto b = std::filesystem::weakly_canonical(std::filesystem::absolute(outer, error), error);
    const auto outer_identity = platform::identity_of(b);
    for (auto folder = a; outer_identity && !folder.empty(); folder = folder.parent_path()) {
        if (platform::identity_of(folder) == outer_identity) return true;  // both resolved: no links left
        if (folder == folder.parent_path()) break;
    }
    auto i = a.begin();
    for (auto o = b.begin(); o != b.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == a.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace reelwarden::ingest
