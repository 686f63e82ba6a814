/*
 * Small helpers on the plan's records: they split and key file names, compare entries, and read
 * primary and backup through one view.
 */
#include "plan/plan.h"

namespace reelwarden::plan {

const std::string& naming_key(const ScannedFile& file) { return file.name_key ? *file.name_key : file.stem; }

FileNameParts split_file_name(std::string_view name) {
    const auto dot = name.rfind('.');
    // ".." needs its own test because its last dot is at 1, not 0; "a.b.jpg" gives "a.b" and
    // "jpg".
    if (dot == std::string_view::npos || dot == 0 || name == "..") return {std::string(name), {}};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

const settings::MediaTemplate& PlanRequest::template_of(base::MediaType type) const {
    return base::of_type(*this, type);
}

bool PlannedFile::operator==(const PlannedFile& other) const {
    // Entries sharing one record match on the pointer alone; a null source equals only another
    // null.
    const bool same_source = source == other.source || (source && other.source && *source == *other.source);
    return same_source && dest_path == other.dest_path && sidecar_path == other.sidecar_path &&
           already_there == other.already_there;
}

// The spans point into this plan's vectors, so they must not outlive it or a resize.
std::vector<std::span<const PlannedFile>> TransferPlan::destination_lists() const {
    std::vector<std::span<const PlannedFile>> lists{primary};
    if (!backup.empty()) lists.emplace_back(backup);
    return lists;
}

bool TransferPlan::needs_copy(std::size_t i) const {
    for (const auto& list : destination_lists())
        if (!list[i].already_there) return true;
    return false;
}

}  // namespace reelwarden::plan
