/*
 * Answers what a source is called, what kind it is, where its scan reads and whether two sources
 * count as the same. These are free functions that keep no state between calls; the subfolder
 * listing reads the disk. The names it returns keep the folders' own bytes, so one can be stored
 * as a source's subfolder and joined to the path again by scan_path.
 */
#include "ui/ingest/ingest_source.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "base/path_text.h"
#include "base/text.h"
#include "camera/card_layout.h"
#include "platform/unicode_case.h"

namespace reelwarden::ui::ingest {

// The used bytes count too: a volume at 10 GB used and later at 11 GB compares as changed, which
// makes same_source false as well.
bool same_volume(const volumes::Volume& a, const volumes::Volume& b) {
    return a.used == b.used && a.total == b.total && a.removable == b.removable && a.card == b.card &&
           a.label == b.label && base::paths_equal(a.root, b.root);
}

bool same_source(const std::optional<IngestSource>& a, const std::optional<IngestSource>& b) {
    if (!a || !b) return !a && !b;
    if (!base::paths_equal(a->path, b->path) || a->subfolder != b->subfolder) return false;
    if (!a->volume || !b->volume) return !a->volume && !b->volume;
    return same_volume(*a->volume, *b->volume);
}

std::string source_short_name(const IngestSource& source) {
    if (source.volume && !source.volume->label.empty()) return source.volume->label;
    return base::file_name_or_path(source.path);
}

std::string source_shown_name(const IngestSource& source) {
    if (source.volume && !source.volume->label.empty()) return source.volume->label;
    return base::escaped_file_name_or_path(source.path);
}

std::string volume_display_name(const IngestSource& source) {
    const std::string name = source.volume && !source.volume->label.empty()
                                 ? source.volume->label
                                 : base::escaped_file_name_or_path(source.path);
    return source.subfolder ? fmt::format("{} \u203a {}", name, base::escaped_name(*source.subfolder)) : name;
}

reelwarden::transfer::SourceKind source_kind_of(const IngestSource& source) {
    if (!source.volume) return reelwarden::transfer::SourceKind::Folder;
    return source.volume->card ? reelwarden::transfer::SourceKind::MemoryCard : reelwarden::transfer::SourceKind::Drive;
}

// The subfolder has to be relative: joining an absolute one would replace the path instead of
// extending it.
std::filesystem::path scan_path(const IngestSource& source) {
    return source.subfolder ? source.path / *source.subfolder : source.path;
}

std::vector<std::string> source_subfolder_names(const std::filesystem::path& path) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    // A failed open or step ends the loop without an exception; names gathered before a failed
    // step are still returned.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code type_error;
        // The entry itself is examined, not what it points to, so a symlink to a folder is left
        // out.
        const auto status = it->symlink_status(type_error);
        if (type_error || !std::filesystem::is_directory(status)) continue;
        std::string name = it->path().filename().string();
        if (camera::is_skipped_card_entry(base::text::to_display(name))) continue;
        names.push_back(std::move(name));
    }
    // By bytes "Beta" would come before "alpha"; lowered, "alpha" comes first. Names equal once
    // lowered keep the directory's order.
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        return platform::unicode::to_lower(base::text::to_display(a)) <
               platform::unicode::to_lower(base::text::to_display(b));
    });
    return names;
}

}  // namespace reelwarden::ui::ingest
