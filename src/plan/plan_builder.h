#pragma once
// The plan builder's working state and its view of the destination folders. Lives only while one plan
// is built, on one thread; nothing here is shared.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plan/name_index.h"
#include "plan/plan.h"
#include "platform/file_info.h"

namespace reelwarden::plan {

// One entry of a destination folder, as the listing reports it. `name` holds the name's own bytes.
struct FolderEntry {
    std::string name;
    std::string lower_ext;  // the name's extension, lower-cased, for matching copies quickly
    platform::FileInfo info;
};

// The entries of one folder that may be copies of a source, by lower-cased extension and size. The ends
// of a bucket's files are read once, when a source of that size is first looked for, and indexed by
// their hash, so many files of one size and second cost one read each, not one per pair.
struct CopyIndex {
    struct Bucket {
        std::vector<std::size_t> entries;  // into the folder's entries, in listing order
        bool tails_read = false;
        std::unordered_multimap<std::uint64_t, std::size_t> by_tail;
    };
    std::map<std::pair<std::string, std::uint64_t>, Bucket> buckets;
};

// One destination folder, listed once: lower-cased name -> name as listed, and the entries whose metadata
// could be read.
struct ListedFolder {
    std::map<std::string, std::string> names;
    std::vector<FolderEntry> entries;
};

struct PlanBuilder {
    const PlanRequest& request;
    // The files, each record shared by its entries on every destination.
    std::vector<std::shared_ptr<const ScannedFile>> records;
    // Per destination, one entry per file, and which of them are set: the entries are made in group order,
    // and kept whole so that the finished list is the same vector, not a second copy of a large plan.
    std::vector<std::vector<PlannedFile>> slots;
    std::vector<std::vector<bool>> slot_set;

    // Per destination folder, keyed by its components.
    std::unordered_map<std::string, ListedFolder> folders;
    // Lower-cased full paths of existing files taken as some file's copy.
    std::unordered_set<std::string> matched;
    // The paths of entries to copy ("claimed"): their lower-cased names, per lower-cased folder. Held once, by
    // folder, as a plan claims a path for nearly every file.
    std::unordered_map<std::string, NameIndex> claimed_names;
    // The above for one folder, found by the folder path's own text: a folder is looked at for every name
    // tried in it, and its keys are made once, not at each look.
    struct FolderView {
        ListedFolder* listed = nullptr;  // once listed
        CopyIndex* copies = nullptr;     // once indexed
        NameIndex* claimed = nullptr;
        std::string lower_key;
    };
    std::unordered_map<std::filesystem::path::string_type, FolderView> folder_views;
    std::map<base::MediaType, std::uint32_t> counters;  // the next counter value of each type's template
    // Per folder and numbered name (see first_number_free_everywhere): every "_<n>" number below the one
    // kept is in use there.
    std::unordered_map<std::string, std::uint64_t> numbers_in_use_below;
    std::unordered_map<std::string, CopyIndex> copy_indexes;                     // per folder, like folders
    std::unordered_map<std::string, std::optional<std::uint64_t>> source_tails;  // by source path, read once
    std::unordered_map<std::string, std::size_t> grown_copy_tails;               // likewise
    std::vector<DifferingCopy> differing_copies;
    // Per lower-cased path, the spelling this plan gave a folder the drive does not hold yet: the first
    // group's, which every later folder alike but for case takes.
    std::unordered_map<std::string, std::string> planned_folder_names;

    PlanBuilder(const PlanRequest& plan_request, std::vector<std::shared_ptr<const ScannedFile>> plan_files,
                std::size_t destinations);
    const ScannedFile& file(std::size_t i) const { return *records[i]; }
};

// The files as shared records, in order: the files themselves, in one block that lives while any record does.
std::vector<std::shared_ptr<const ScannedFile>> shared_records(std::vector<ScannedFile> files);

// A name as the plan compares it: lower-cased where it is UTF-8, and every byte that is not UTF-8 kept as it
// is, so two names that would look alike as text stay two.
std::string fold_name(std::string_view name);

// A path as comparable text: its components joined by '/', either separator splitting, empty and "."
// components dropped; `lower` also folds it as fold_name does.
std::string path_key(const std::filesystem::path& path, bool lower);

// A piece of a card's name (a stem, a camera folder) as the copies' names take it: its own bytes, or, where
// the request names copies as text, its text with each byte that is not UTF-8 as U+FFFD; and where it names
// them without the characters FAT refuses, each of those as "_".
std::string name_piece(const PlanRequest& request, std::string_view piece);

// The error as the file meets it: where one of its values made it, named by its card file's name, as the user
// reads it.
pathtpl::PathTemplateError with_file(pathtpl::PathTemplateError error, const ScannedFile& file);

// The non-empty pieces of a '/'-separated camera folder.
std::vector<std::string> split_camera_folder(const std::string& camera_folder);

// Folders relative to the destination root, one per file (see plan_destination_folders), as text: a card has
// a folder per file, and a path kept as such holds each of its components again.
std::expected<std::vector<base::CompactPath>, pathtpl::PathTemplateError> plan_relative_folders(
    const std::vector<ScannedFile>& files, const std::vector<platform::LocalDateTime>& times,
    const PlanRequest& request);

// Stores the entry of file `file` on destination `destination`; an entry to copy claims its path.
void plan_set_entry(PlanBuilder& builder, std::size_t destination, std::size_t file, std::filesystem::path dest_path,
                    std::filesystem::path sidecar_path, bool already_there);

// Each folder of `folder` below `root` claims its name in its parent: no copy takes the name of a folder the
// plan makes (IMG_0002.JPG beside a folder IMG_0002.JPG that a camera model named).
void claim_folders(PlanBuilder& builder, const std::filesystem::path& root, const std::filesystem::path& folder);

const std::map<std::string, std::string>& folder_names(PlanBuilder& builder, const std::filesystem::path& folder);
const std::vector<FolderEntry>& folder_entries(PlanBuilder& builder, const std::filesystem::path& folder);

// The folder's own spelling of `name`, compared without regard to case.
std::optional<std::string> existing_name(PlanBuilder& builder, const std::filesystem::path& folder,
                                         const std::string& name);

bool is_claimed(const PlanBuilder& builder, const std::filesystem::path& path);
// The same for the file `name` in `folder`.
bool is_name_claimed(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& name);

// True when `base` is in use in the folder with any extension: by a listed entry or by a planned copy.
bool folder_name_taken(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& base);

// The smallest n >= 1 at which "<base>_<n><suffix>" is free in every folder, for each (folder, base, suffix)
// of `names`. Names are only ever taken while a plan is built, so a number found in use stays in use: each
// name's search goes on from the first number not yet known to be taken, and numbering the many files of one
// name looks at each number about once rather than once per file.
struct NumberedName {
    std::filesystem::path folder;
    std::string base;
    std::string suffix;
};
std::uint64_t first_number_free_everywhere(PlanBuilder& builder, const std::vector<NumberedName>& names);

// An existing file that may stand for the source's copy: a plain file of the same size (a JPEG may have
// grown by an embedded colour profile) and a modification time within 2 seconds.
bool is_identical_copy(const ScannedFile& source, const platform::FileInfo& existing);

// Whether an existing file is the source's copy, or why that could not be told: the copy could not be read.
struct CopyComparison {
    bool same = false;
    std::string copy_unread{};  // the system's words
};

// is_identical_copy, and the two files end in the same bytes: photos of one burst often share their size and
// their time to the second, and only the content tells their copies apart. (An embedded colour profile
// changes the start of a JPEG copy, never its end: a copy grown by one is compared over what it holds of
// the source after its header.)
CopyComparison compare_existing_copy(PlanBuilder& builder, const ScannedFile& source,
                                     const std::filesystem::path& existing, const platform::FileInfo& info);

// Why an existing file cannot be read, in the system's words; empty when it can.
std::string unread_copy_reason(const std::filesystem::path& existing);

// The name of a not yet matched existing file in the folder that is an identical copy of the source with
// the same extension (and a name `accept` takes, when given); marks it matched.
std::optional<std::string> find_existing_copy(PlanBuilder& builder, const std::filesystem::path& folder,
                                              const ScannedFile& source,
                                              const std::function<bool(const std::string&)>& accept = {});

// `relative` below `root` with each of its folders spelt as the drive holds it, else as the plan first spelt
// it: names on a destination compare without regard to case, so `Sub/` and `sub/` are one folder there, and
// every path a record names must be the path on the drive.
std::filesystem::path folder_as_spelt(PlanBuilder& builder, const std::filesystem::path& root,
                                      const std::filesystem::path& relative);

// "<base>.xmp" ("XMP" for upper-case extensions), as the folder spells it when it holds one already.
std::string sidecar_name(PlanBuilder& builder, const std::filesystem::path& folder, const std::string& base);

}  // namespace reelwarden::plan
