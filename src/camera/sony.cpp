/*
 * Works on a folder's clips after the scan has put them into scan.files: it lists the folder
 * again, appends the metadata file found for each clip, and puts clip and sidecar in one group. It
 * then takes the sidecars of all the folder's media files, wanted or not, off the scan's list of
 * files left without a kind.
 */
#include "camera/sony.h"

#include <algorithm>
#include <set>
#include <string>

#include "base/logging.h"
#include "base/media_kind.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "plan/plan.h"

namespace reelwarden::camera {

std::expected<void, CardScanError> pair_sony_clip_sidecars(const std::filesystem::path& folder, CardScan& scan,
                                                           std::size_t first_new) {
    std::vector<CardFile>& files = scan.files;
    // A folder that cannot be listed fails the call before anything in the scan has changed.
    auto listing = platform::list_dir(folder);
    if (!listing) return std::unexpected(listing.error());
    // The upper-case name is for comparing only; the path keeps the spelling on the card.
    struct Listed {
        std::string upper_name;
        std::filesystem::path path;
    };
    std::vector<Listed> listed;
    for (const auto& entry : *listing)
        if (entry) listed.push_back({base::text::ascii_upper(entry->name), entry->path});

    // Fixed before the loop appends to files, so that sidecars added below are not taken for clips
    // themselves.
    const std::size_t last_new = files.size();
    for (std::size_t i = first_new; i < last_new; ++i) {
        const std::string expected = base::text::ascii_upper(files[i].stem) + "M01.XML";
        const auto sidecar = std::find_if(listed.begin(), listed.end(),
                                          [&](const Listed& entry) { return entry.upper_name == expected; });
        if (sidecar == listed.end()) continue;
        const auto metadata = platform::entry_metadata(sidecar->path);
        // A sidecar that cannot be read, or is no regular file, is left out; the clip is still copied.
        if (!metadata) continue;
        if (!metadata->regular) {
            base::logging::get("reelwarden::camera")
                ->warn("skipping {}: not a regular file", base::display_path(sidecar->path));
            continue;
        }
        CardFile file = make_card_file(*metadata, "CLIP", files[i].kind);
        // The clip is reached by index each time, since push_back may move the vector's elements
        // and leave a reference dangling.
        file.group = files[i].stem;
        files.push_back(std::move(file));
    }
    for (std::size_t i = first_new; i < last_new; ++i)
        if (!files[i].group) files[i].group = files[i].stem;

    // A clip the options leave out keeps its sidecar with it on the card: neither is left unsaid.
    std::set<std::string> sidecar_names;
    // Built from the listing and not from scan.files, which lacks the clips the options left out.
    for (const Listed& entry : listed)
        if (base::media_kind_of_path(entry.path.filename()))
            sidecar_names.insert(
                base::text::ascii_upper(plan::split_file_name(base::utf8_path(entry.path.filename())).stem) +
                "M01.XML");
    // The folder is compared too, so a file of the same name left in another folder stays on the
    // list.
    std::erase_if(scan.left_on_card.without_kind, [&](const std::filesystem::path& left) {
        return left.parent_path() == folder &&
               sidecar_names.contains(base::text::ascii_upper(base::utf8_path(left.filename())));
    });
    return {};
}

}  // namespace reelwarden::camera
