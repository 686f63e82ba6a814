#pragma once
// The files of one run that share a name on a destination: a photo's RAW and JPEG, a clip and its sidecars, as
// the plan named them together. Where another ingest holds one of their names, they move on together.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "plan/plan.h"

namespace reelwarden::transfer {

class NameGroups {
public:
    // Groups the entries of one destination's list by their folder there, their camera folder and their naming
    // key without regard to case, as the plan groups them.
    explicit NameGroups(std::span<const plan::PlannedFile> list);
    // The files of file i's group, i among them, in file order.
    std::span<const std::size_t> members_of(std::size_t file) const;

private:
    std::vector<std::vector<std::size_t>> groups_;
    std::vector<std::size_t> group_of_;  // per file
};

// The stem the names of `paths` share: the shortest of their stems that begins them all (a clip's "C0001" of
// "C0001M01.XML"), else the first one's.
std::string shared_stem(std::span<const std::filesystem::path> paths);

// `path` under number n in its group: "<base>_<n><rest>.<ext>", `rest` being what its stem has beyond the
// group's `base`, as the plan numbers a group whose name is taken; "<stem>_<n>.<ext>" for a stem without it.
std::filesystem::path numbered_name(const std::filesystem::path& path, std::string_view base, std::uint64_t n);

// The first number from `n` on under which no name of `paths` holds a file or a part file.
std::uint64_t first_free_number(std::span<const std::filesystem::path> paths, std::string_view base, std::uint64_t n);

}  // namespace reelwarden::transfer
