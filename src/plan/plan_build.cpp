// Building the plan of one ingest: folders, name groups in capture order, names on every destination.
#include <algorithm>
#include <numeric>
#include <span>
#include <tuple>
#include <unordered_map>

#include "base/media_kind.h"
#include "base/utf8_path.h"
#include "plan/plan.h"
#include "plan/plan_builder.h"
#include "plan/plan_names.h"
#include "platform/memory.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan {
namespace {

// What the files of one name group share: the relative destination folder (its components joined by '\0',
// which sorts as the components do), the naming key lower-cased, and the camera folder.
using GroupKey = std::tuple<std::string, std::string, std::string>;

struct GroupKeyHash {
    std::size_t operator()(const GroupKey& key) const {
        const std::hash<std::string> hash;
        std::size_t h = hash(std::get<0>(key));
        h = h * 31 + hash(std::get<1>(key));
        return h * 31 + hash(std::get<2>(key));
    }
};

// The name groups in capture order: each group's files (same destination folder, naming key and camera folder)
// ascending, group after group in one list, as a card of names of their own has a group per file. A group's
// folder is its first file's.
struct NameGroups {
    std::vector<std::size_t> files;
    std::vector<std::size_t> ends;  // where each group's files end in `files`
    std::span<const std::size_t> group(std::size_t g) const {
        const std::size_t begin = g == 0 ? 0 : ends[g - 1];
        return std::span<const std::size_t>(files).subspan(begin, ends[g] - begin);
    }
};

std::string folder_key(const std::filesystem::path& relative) {
    std::string key;
    for (const auto& part : relative) {
        if (!key.empty()) key += '\0';
        key += base::utf8_path(part);
    }
    return key;
}

// Groups the files. Their keys are held once, in the index, and only while grouping.
NameGroups group_files(const std::vector<ScannedFile>& files, const std::vector<base::CompactPath>& folders,
                       const std::vector<platform::LocalDateTime>& times) {
    struct Pending {
        const GroupKey* key = nullptr;  // in `index`
        std::size_t count = 0;
        platform::LocalDateTime time;  // the earliest local time of its files
    };
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
    std::vector<Pending> pending;
    std::vector<std::size_t> group_of(files.size());
    std::string_view last_folder;  // files in a row mostly share their folder: its key is made once
    std::string last_folder_key;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i == 0 || folders[i].native() != last_folder) {
            last_folder = folders[i].native();
            last_folder_key = folder_key(folders[i].path());
        }
        const auto [at, added] = index.try_emplace(
            // Folded as names are, so two keys that look alike as text but for bytes that are not UTF-8 are two
            // groups, whose names the clash rule keeps apart where the copies take their text.
            {last_folder_key, fold_name(naming_key(files[i])), files[i].camera_folder}, pending.size());
        if (added) pending.push_back({&at->first, 0, times[i]});
        Pending& group = pending[at->second];
        group_of[i] = at->second;
        ++group.count;
        group.time = std::min(group.time, times[i]);
    }
    // Capture order first, so counters follow the shooting order across the whole ingest.
    std::vector<std::size_t> order(pending.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(pending[a].time, *pending[a].key) < std::tie(pending[b].time, *pending[b].key);
    });
    NameGroups groups;
    groups.ends.reserve(order.size());
    std::vector<std::size_t> next(pending.size());  // per group, where its next file goes
    for (std::size_t g : order) {
        next[g] = groups.ends.empty() ? 0 : groups.ends.back();
        groups.ends.push_back(next[g] + pending[g].count);
    }
    groups.files.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) groups.files[next[group_of[i]]++] = i;
    return groups;
}

// The entries that were set, in file order, in the slots' own vector, so a large plan is not held twice.
std::vector<PlannedFile> list_of(std::vector<PlannedFile>& slots, const std::vector<bool>& set) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!set[i]) continue;
        if (kept != i) slots[kept] = std::move(slots[i]);
        ++kept;
    }
    slots.resize(kept);
    return std::move(slots);
}

// A clip's metadata file (C0001M01.XML beside C0001.MP4, A001.amf beside A001.MOV) is no media of its own:
// its copy shares the XMP of its clip, the group's media file whose stem begins its own, the longest such.
void share_clip_sidecars(PlanBuilder& builder, std::span<const std::size_t> group) {
    for (const std::size_t file : group) {
        const ScannedFile& sidecar = builder.file(file);
        if (base::media_kind_of_path(sidecar.path)) continue;
        const std::string stem = platform::unicode::to_lower(sidecar.stem);
        std::optional<std::size_t> clip;
        for (const std::size_t other : group) {
            const ScannedFile& candidate = builder.file(other);
            if (!base::media_kind_of_path(candidate.path)) continue;
            const std::string clip_stem = platform::unicode::to_lower(candidate.stem);
            if (stem.starts_with(clip_stem) && (!clip || clip_stem.size() > builder.file(*clip).stem.size()))
                clip = other;
        }
        if (!clip) continue;
        for (std::size_t d = 0; d < builder.slots.size(); ++d)
            if (builder.slot_set[d][file] && builder.slot_set[d][*clip])
                builder.slots[d][file].sidecar_path = builder.slots[d][*clip].sidecar_path;
    }
}

// A group's files split by how many files before them in it bear their name, compared without regard to
// case (IMG_0001.JPG and img_0001.jpg, from a system that tells them apart): the first of each name, then
// the second, and so on. Each set is named after the one before it, so it meets the names that one claimed
// and takes names of its own, as it must on a drive that does not tell the two apart. Empty when no name
// repeats, as nearly always.
std::vector<std::vector<std::size_t>> by_repeated_name(const PlanBuilder& builder, std::span<const std::size_t> group) {
    if (group.size() < 2) return {};
    std::vector<std::string> names;
    names.reserve(group.size());
    std::vector<std::vector<std::size_t>> sets;
    for (const std::size_t file : group) {
        const ScannedFile& scanned = builder.file(file);
        names.push_back(
            fold_name(pathtpl::name_with_extension(scanned.stem, scanned.ext, settings::ExtensionCase::Keep)));
        const auto repeats = static_cast<std::size_t>(std::count(names.begin(), names.end() - 1, names.back()));
        if (repeats >= sets.size()) sets.resize(repeats + 1);
        sets[repeats].push_back(file);
    }
    if (sets.size() == 1) return {};
    return sets;
}

std::uint64_t bytes_to_copy(const std::vector<PlannedFile>& list) {
    std::uint64_t bytes = 0;
    for (const PlannedFile& file : list)
        if (!file.already_there) bytes += file.source->size;
    return bytes;
}

std::expected<TransferPlan, pathtpl::PathTemplateError> plan_of(std::vector<ScannedFile> files,
                                                                const PathTimes& capture_times,
                                                                const PlanRequest& request) {
    const std::vector<platform::LocalDateTime> times = plan_local_times(files, capture_times);
    const auto folders = plan_relative_folders(files, times, request);
    if (!folders) return std::unexpected(folders.error());
    // Every Rename-as template in use must expand, whether or not this card holds its kind.
    for (const base::MediaType type : base::all_media_types) {
        const settings::MediaTemplate& tpl = request.template_of(type);
        if (!tpl.rename) continue;
        if (auto name = pathtpl::expand_name_template(tpl.name, pathtpl::sample_template_context()); !name)
            return std::unexpected(name.error());
    }
    // Each file's own values, as the preview tells them, before any folder is read.
    if (auto refused = first_name_refusal(files, capture_times, request)) return std::unexpected(std::move(*refused));

    TransferPlan plan;
    plan.destinations.push_back(request.primary_root);
    if (request.backup_root) plan.destinations.push_back(*request.backup_root);
    const NameGroups groups = group_files(files, *folders, times);
    PlanBuilder builder(request, shared_records(std::move(files)), plan.destinations.size());
    // Each group's folder on every destination, spelt as the drive holds it, made once per folder; all of them
    // before any file is named, as each folder the plan makes takes its name in its parent, as a copy does.
    std::unordered_map<std::string, std::vector<std::filesystem::path>> spelt_folders;
    for (std::size_t g = 0; g < groups.ends.size(); ++g) {
        const base::CompactPath& folder = (*folders)[groups.group(g).front()];
        auto [spelt, added] = spelt_folders.try_emplace(std::string(folder.native()));
        if (!added) continue;
        for (const std::filesystem::path& root : plan.destinations) {
            spelt->second.push_back(folder_as_spelt(builder, root, folder.path()));
            claim_folders(builder, root, spelt->second.back());
        }
    }
    for (std::size_t g = 0; g < groups.ends.size(); ++g) {
        const std::span<const std::size_t> group = groups.group(g);
        const std::vector<std::filesystem::path>& group_folders = spelt_folders.at(
            std::string((*folders)[group.front()].native()));
        const settings::MediaTemplate& tpl = request.template_of(base::media_type_of(builder.file(group.front()).kind));
        const std::vector<std::vector<std::size_t>> repeated = by_repeated_name(builder, group);
        for (std::size_t set = 0; set < std::max<std::size_t>(repeated.size(), 1); ++set) {
            const std::span<const std::size_t> files = repeated.empty() ? group : std::span(repeated[set]);
            if (tpl.rename) {
                if (auto named = assign_file_names(builder, group_folders, files, tpl, times[files.front()]); !named)
                    return std::unexpected(named.error());
            } else {
                keep_file_names(builder, group_folders, files);
            }
            share_clip_sidecars(builder, files);
        }
    }

    plan.primary = list_of(builder.slots[0], builder.slot_set[0]);
    if (request.backup_root) plan.backup = list_of(builder.slots[1], builder.slot_set[1]);
    for (const auto& [type, value] : builder.counters) plan.next_counters.push_back({type, value});
    plan.bytes_primary = bytes_to_copy(plan.primary);
    plan.bytes_backup = bytes_to_copy(plan.backup);
    plan.differing_copies = std::move(builder.differing_copies);
    std::sort(plan.differing_copies.begin(), plan.differing_copies.end(), [](const auto& a, const auto& b) {
        return std::tie(a.file, a.destination) < std::tie(b.file, b.destination);
    });
    return plan;
}

}  // namespace

std::expected<TransferPlan, pathtpl::PathTemplateError> build_ingest_plan(std::vector<ScannedFile> files,
                                                                          const PathTimes& capture_times,
                                                                          const PlanRequest& request) {
    auto plan = plan_of(std::move(files), capture_times, request);
    // The builder's working state (claimed names, groups, listings) is gone: its pages go back before the
    // copies, whose memory is of another shape, start.
    platform::return_free_memory();
    return plan;
}

}  // namespace reelwarden::plan
