#include "ingest/folder_within.h"

#include "base/utf8_path.h"
#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/unicode_case.h"

namespace reelwarden::ingest {
namespace {

// Two components of a path as the system's drives compare names.
bool same_name(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (!platform::names_ignore_case) return a == b;
    return platform::unicode::to_lower(base::utf8_path(a)) == platform::unicode::to_lower(base::utf8_path(b));
}

}  // namespace

bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const auto a = platform::resolved_path(inner);
    const auto b = platform::resolved_path(outer);
    const auto outer_identity = platform::identity_followed(b);
    for (auto folder = a; outer_identity && !folder.empty(); folder = folder.parent_path()) {
        if (platform::identity_followed(folder) == outer_identity) return true;
        if (folder == folder.parent_path()) break;
    }
    auto i = a.begin();
    for (auto o = b.begin(); o != b.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == a.end() || !same_name(*i, *o)) return false;
    }
    return true;
}

}  // namespace reelwarden::ingest
