#include "plan/plan_builder.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/jpeg_header.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "base/xxh64.h"
#include "platform/file_ops.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan {
namespace {

constexpr base::FileTime time_tolerance = 2 * base::file_time_units_per_second;
// The engine may embed a colour profile into a JPEG copy, which grows it by at most this much.
constexpr std::uint64_t max_profile_growth = 4 * 1024 * 1024;
// Enough of the compressed image or sound data at a file's end to tell two recordings apart.
constexpr std::size_t compared_tail = 4096;
// A JPEG up to this size is read whole to find where its header ends (see grown_copy_tail); a larger one
// holds far more than compared_tail after any header a camera writes.
constexpr std::size_t small_jpeg = 512 * 1024;

std::pair<std::string, std::string> split_key(const std::string& key) {
    const auto slash = key.rfind('/');
    if (slash == std::string::npos) return {{}, key};
    return {key.substr(0, slash == 0 ? 1 : slash), key.substr(slash + 1)};
}

// A listing's names equal to `base` or beginning with `base` and '.' sort next to each other.
bool holds_base(const std::map<std::string, std::string>& names, const std::string& base) {
    if (names.contains(base)) return true;
    const std::string prefix = base + '.';
    const auto next = names.lower_bound(prefix);
    return next != names.end() && next->first.starts_with(prefix);
}

PlanBuilder::FolderView& folder_view(PlanBuilder& builder, const std::filesystem::path& folder) {
    const auto [at, added] = builder.folder_views.try_emplace(folder.native());
    if (added) {
        at->second.lower_key = path_key(folder, true);
        at->second.claimed = &builder.claimed_names[at->second.lower_key];
    }
    return at->second;
}

// The folder's listing, made on first use.
ListedFolder& list_once(PlanBuilder& builder, const std::filesystem::path& folder) {
    PlanBuilder::FolderView& view = folder_view(builder, folder);
    if (view.listed) return *view.listed;
    const auto [at, added] = builder.folders.try_emplace(path_key(folder, false));
    view.listed = &at->second;
    if (!added) return at->second;
    auto& names = at->second.names;
    auto& entries = at->second.entries;
    for (platform::ListedEntry& listed : platform::list_folder(folder)) {
        // A part file is a copy in progress or left over, not a name in use: the copy that makes it
        // (or the next one of that name) replaces it.
        if (listed.name.ends_with(".part")) continue;
        names[fold_name(listed.name)] = listed.name;
        if (listed.info) {
            std::string lower_ext = fold_name(split_file_name(listed.name).ext);
            entries.push_back({std::move(listed.name), std::move(lower_ext), *listed.info});
        }
    }
    return at->second;
}

std::optional<std::uint64_t> tail_hash(const std::filesystem::path& path) {
    const auto tail = platform::read_tail(path, compared_tail);
    if (!tail) return std::nullopt;  // no copy any source is told by
    return base::xxh64(*tail);
}

// How much of the source's end a copy grown by a colour profile ends in. The profile goes into the copy's
// header, so the copy ends in the source's bytes after the source's header only, and a small photo holds
// fewer of them than compared_tail. Read once per source.
std::size_t grown_copy_tail(PlanBuilder& builder, const ScannedFile& source) {
    const auto [at, added] = builder.grown_copy_tails.try_emplace(source.path.string(), compared_tail);
    if (!added || source.size > small_jpeg) return at->second;
    if (const auto bytes = platform::read_whole_file(source.path, small_jpeg))
        if (const auto header = base::split_jpeg_header(*bytes))
            at->second = std::min(compared_tail, bytes->size() - header->stop);
    return at->second;
}

CopyComparison compare_tails(const std::filesystem::path& source, const std::filesystem::path& copy,
                             std::size_t length) {
    const auto copy_tail = platform::read_tail(copy, length);
    if (!copy_tail) return {.copy_unread = copy_tail.error()};
    const auto source_tail = platform::read_tail(source, length);
    return {.same = source_tail && *source_tail == *copy_tail};
}

CopyIndex& copy_index(PlanBuilder& builder, const std::filesystem::path& folder) {
    PlanBuilder::FolderView& view = folder_view(builder, folder);
    if (view.copies) return *view.copies;
    const auto [at, added] = builder.copy_indexes.try_emplace(path_key(folder, false));
    view.copies = &at->second;
    if (added) {
        const auto& entries = folder_entries(builder, folder);
        for (std::size_t i = 0; i < entries.size(); ++i)
            at->second.buckets[{entries[i].lower_ext, entries[i].info.size}].entries.push_back(i);
    }
    return at->second;
}

void read_tails_once(CopyIndex::Bucket& bucket, const std::filesystem::path& folder,
                     const std::vector<FolderEntry>& entries) {
    if (bucket.tails_read) return;
    bucket.tails_read = true;
    for (std::size_t i : bucket.entries)
        if (auto hash = tail_hash(folder / base::path_from_utf8(entries[i].name))) bucket.by_tail.emplace(*hash, i);
}

const std::optional<std::uint64_t>& source_tail(PlanBuilder& builder, const ScannedFile& source) {
    const auto [at, added] = builder.source_tails.try_emplace(source.path.string());
    if (added) at->second = tail_hash(source.path);
    return at->second;
}

}  // namespace

PlanBuilder::PlanBuilder(const PlanRequest& plan_request, std::vector<std::shared_ptr<const ScannedFile>> plan_files,
                         std::size_t destinations)
    : request(plan_request),
      records(std::move(plan_files)),
      slots(destinations, std::vector<PlannedFile>(records.size())),
      slot_set(destinations, std::vector<bool>(records.size())) {}

std::vector<std::shared_ptr<const ScannedFile>> shared_records(std::vector<ScannedFile> files) {
    // The files stay where they are, in one block that every record shares, so a record costs no allocation
    // and no count of its own; the block is cut to the files first, as a scan leaves room to grow.
    files.shrink_to_fit();
    const auto all = std::make_shared<const std::vector<ScannedFile>>(std::move(files));
    std::vector<std::shared_ptr<const ScannedFile>> records;
    records.reserve(all->size());
    for (const ScannedFile& file : *all) records.emplace_back(all, &file);
    return records;
}

std::string fold_name(std::string_view name) {
    if (base::text::is_valid_utf8(name)) return platform::unicode::to_lower(name);
    // The text between the bytes that are not UTF-8 is lowered; those bytes stay as they are. So a name
    // folds as its pieces do, which the numbered names' search relies on.
    std::string folded;
    std::size_t text_start = 0;
    for (std::size_t i = 0; i <= name.size();) {
        const std::size_t length = i < name.size() ? base::text::utf8_sequence_length(name, i) : 0;
        if (length > 0) {
            i += length;
            continue;
        }
        folded += platform::unicode::to_lower(name.substr(text_start, i - text_start));
        if (i < name.size()) folded += name[i];
        text_start = ++i;
    }
    return folded;
}

std::string path_key(const std::filesystem::path& path, bool lower) {
    const std::string text = lower ? fold_name(base::utf8_path(path)) : base::utf8_path(path);
    std::string key;
    if (!text.empty() && (text.front() == '/' || text.front() == '\\')) key.push_back('/');
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("/\\", start), text.size());
        const std::string_view part(text.data() + start, end - start);
        if (!part.empty() && part != ".") {
            if (!key.empty() && key.back() != '/') key += '/';
            key += part;
        }
        start = end + 1;
    }
    return key;
}

std::vector<std::string> split_camera_folder(const std::string& camera_folder) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= camera_folder.size()) {
        const std::size_t end = std::min(camera_folder.find('/', start), camera_folder.size());
        if (end > start) pieces.push_back(camera_folder.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void plan_set_entry(PlanBuilder& builder, std::size_t destination, std::size_t file, std::filesystem::path dest_path,
                    std::filesystem::path sidecar_path, bool already_there) {
    if (!already_there) {
        // Claimed under its folder's view, whose key is made once per folder; a name with a separator in it is
        // split as path_key splits it.
        const std::string name = base::utf8_path(dest_path.filename());
        if (name.find('\\') == std::string::npos) {
            folder_view(builder, dest_path.parent_path()).claimed->insert(fold_name(name));
        } else {
            std::string key = path_key(dest_path, true);
            auto [folder, lower_name] = split_key(key);
            builder.claimed_names[folder].insert(lower_name);
        }
    }
    builder.slots.at(destination).at(file) = PlannedFile{builder.records.at(file), std::move(dest_path),
                                                         std::move(sidecar_path), already_there};
    builder.slot_set[destination][file] = true;
}

void claim_folders(PlanBuilder& builder, const std::filesystem::path& root, const std::filesystem::path& folder) {
    std::filesystem::path parent = root;
    for (const std::filesystem::path& part : folder.lexically_relative(root)) {
        if (part.empty() || part == ".") continue;
        folder_view(builder, parent).claimed->insert(fold_name(base::utf8_path(part)));
        parent /= part;
    }
}

const std::map<std::string, std::string>& folder_names(PlanBuilder& builder, const std::filesystem::path& folder) {
    return list_once(builder, folder).names;
}

const std::vector<FolderEntry>& folder_entries(PlanBuilder& builder, const std::filesystem::path& folder) {
    return list_once(builder, folder).entries;
}

std::optional<std::string> existing_name(PlanBuilder& builder, const std::filesystem::path& folder,
                                         const std::string& name) {
    const auto& names = folder_names(builder, folder);
    const auto found = names.find(fold_name(name));
    if (found == names.end()) return std::nullopt;
    return found->second;
}

bool is_claimed(const PlanBuilder& builder, const std::filesystem::path& path) {
    const auto [folder, name] = split_key(path_key(path, true));
    const auto names = builder.claimed_names.find(folder);
    return names != builder.claimed_names.end() && names->second.contains(name);
}

bool is_name_claimed(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& name) {
    // A name with a separator in it is split as the claim was (see path_key).
    if (name.find_first_of("/\\") != std::string::npos) return is_claimed(builder, folder / base::path_from_utf8(name));
    return folder_view(builder, folder).claimed->contains(fold_name(name));
}

bool folder_name_taken(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& base) {
    const std::string lower = fold_name(base);
    return holds_base(folder_names(builder, folder), lower) || folder_view(builder, folder).claimed->holds_base(lower);
}

std::uint64_t first_number_free_everywhere(PlanBuilder& builder, const std::vector<NumberedName>& names) {
    // Each name lower-cased and its folder's sets found once: the numbers are tried many times over.
    struct Search {
        const std::map<std::string, std::string>* listed = nullptr;
        const NameIndex* claimed = nullptr;
        std::string base;
        std::string suffix;
        std::uint64_t* in_use_below = nullptr;
    };
    std::vector<Search> searches;
    for (const NumberedName& name : names) {
        Search search{&folder_names(builder, name.folder), nullptr, fold_name(name.base), fold_name(name.suffix)};
        const PlanBuilder::FolderView& view = folder_view(builder, name.folder);
        search.claimed = view.claimed;
        std::string key = view.lower_key;
        key += '\0';
        key += search.base;
        key += '\0';
        key += search.suffix;
        search.in_use_below = &builder.numbers_in_use_below.try_emplace(std::move(key), 1).first->second;
        searches.push_back(std::move(search));
    }
    std::string candidate;
    const auto taken = [&](const Search& search, std::uint64_t n) {
        candidate.clear();
        fmt::format_to(std::back_inserter(candidate), "{}_{}{}", search.base, n, search.suffix);
        return holds_base(*search.listed, candidate) || search.claimed->holds_base(candidate);
    };
    // Each name moves n up to its own first free number; n stands once a whole round moved nothing.
    std::uint64_t n = 1;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Search& search : searches) {
            std::uint64_t at = std::max(n, *search.in_use_below);
            for (; taken(search, at); ++at)
                if (*search.in_use_below == at) *search.in_use_below = at + 1;
            if (at > n) {
                n = at;
                moved = true;
            }
        }
    }
    return n;
}

bool is_identical_copy(const ScannedFile& source, const platform::FileInfo& existing) {
    if (existing.directory || existing.symlink) return false;
    const bool same_size = existing.size == source.size ||
                           (source.kind == base::MediaKind::Jpeg && existing.size > source.size &&
                            existing.size - source.size <= max_profile_growth);
    const base::FileTime difference = existing.modified > source.modified ? existing.modified - source.modified
                                                                          : source.modified - existing.modified;
    return same_size && difference <= time_tolerance;
}

CopyComparison compare_existing_copy(PlanBuilder& builder, const ScannedFile& source,
                                     const std::filesystem::path& existing, const platform::FileInfo& info) {
    if (!is_identical_copy(source, info)) return {};
    return compare_tails(source.path, existing,
                         info.size > source.size ? grown_copy_tail(builder, source) : compared_tail);
}

std::string unread_copy_reason(const std::filesystem::path& existing) {
    const auto tail = platform::read_tail(existing, 1);
    return tail ? std::string() : tail.error();
}

std::optional<std::string> find_existing_copy(PlanBuilder& builder, const std::filesystem::path& folder,
                                              const ScannedFile& source,
                                              const std::function<bool(const std::string&)>& accept) {
    const std::string lower_ext = fold_name(source.ext);
    CopyIndex& index = copy_index(builder, folder);
    const auto& entries = folder_entries(builder, folder);
    const std::uint64_t largest = source.kind == base::MediaKind::Jpeg ? source.size + max_profile_growth : source.size;
    std::vector<std::size_t> candidates;  // same end as the source, in listing order
    for (auto it = index.buckets.lower_bound({lower_ext, source.size});
         it != index.buckets.end() && it->first.first == lower_ext && it->first.second <= largest; ++it) {
        if (it->first.second > source.size) {
            // A copy grown by a colour profile; a small photo's is told by less than the index holds.
            if (const std::size_t length = grown_copy_tail(builder, source); length < compared_tail) {
                for (std::size_t i : it->second.entries)
                    if (compare_tails(source.path, folder / base::path_from_utf8(entries[i].name), length).same)
                        candidates.push_back(i);
                continue;
            }
        }
        read_tails_once(it->second, folder, entries);
        const auto& tail = source_tail(builder, source);
        if (!tail) return std::nullopt;
        const auto [first, last] = it->second.by_tail.equal_range(*tail);
        for (auto match = first; match != last; ++match) candidates.push_back(match->second);
    }
    std::sort(candidates.begin(), candidates.end());
    for (std::size_t i : candidates) {
        const FolderEntry& entry = entries[i];
        if (!is_identical_copy(source, entry.info) || (accept && !accept(entry.name))) continue;
        std::string key = path_key(folder / base::path_from_utf8(entry.name), true);
        if (builder.matched.contains(key)) continue;
        builder.matched.insert(std::move(key));
        return entry.name;
    }
    return std::nullopt;
}

std::filesystem::path folder_as_spelt(PlanBuilder& builder, const std::filesystem::path& root,
                                      const std::filesystem::path& relative) {
    std::filesystem::path folder = root;
    for (const std::filesystem::path& part : relative) {
        const std::string name = base::utf8_path(part);
        // A file of that name is no folder to take the spelling of (the copies' folder cannot be made there).
        const auto held = existing_name(builder, folder, name);
        const auto info = held ? platform::file_info(folder / base::path_from_utf8(*held)) : std::nullopt;
        if (info && (info->directory || info->symlink))
            folder /= base::path_from_utf8(*held);
        else
            folder /= base::path_from_utf8(
                builder.planned_folder_names.try_emplace(path_key(folder / part, true), name).first->second);
    }
    return folder;
}

std::string sidecar_name(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& base) {
    const std::string name = base +
                             (builder.request.extension_case == settings::ExtensionCase::Upper ? ".XMP" : ".xmp");
    return existing_name(builder, folder, name).value_or(name);
}

}  // namespace reelwarden::plan
