/*
 * Holds the rules that decide whether a choice may start, and the small derivations that planning
 * shares with them. start_refusal runs the single checks in a fixed order and returns the first
 * message, so a choice with several problems reports one at a time. Folder comparisons go through
 * lies_within.
 */
#include "ingest/ingest_choice.h"

#include <fmt/format.h>

#include "base/utf8_path.h"
#include "ingest/folder_within.h"
#include "plan/pathtpl.h"
#include "platform/file_names.h"

namespace reelwarden::ingest {

std::optional<std::string_view> card_refusal(transfer::SourceKind source_kind, bool cloud_primary) {
    if (!cloud_primary || source_kind != transfer::SourceKind::MemoryCard) return std::nullopt;
    return "A card needs a drive or folder as Primary: it must not stay the only copy while the uploads run.";
}

std::optional<std::string_view> inside_source_refusal(const std::filesystem::path& destination,
                                                      const std::filesystem::path& source_root) {
    if (!lies_within(destination, source_root)) return std::nullopt;
    return "A destination can't be inside the source.";
}

bool destinations_overlap(const std::filesystem::path& primary, const std::filesystem::path& backup) {
    // Asked both ways because lies_within is one-sided; two equal folders already satisfy the
    // first.
    return lies_within(backup, primary) || lies_within(primary, backup);
}

std::optional<std::string> device_name_refusal(const std::filesystem::path& destination) {
    if (!platform::device_names_reserved) return std::nullopt;
    // relative_path leaves out the root, so only folder names are tested, and each level counts,
    // not just the last.
    for (const std::filesystem::path& part : destination.relative_path())
        if (plan::pathtpl::names_a_device(base::utf8_path(part)))
            return fmt::format("A destination can't be in a folder named {}: Windows keeps that name for a device.",
                               base::display_path(part));
    return std::nullopt;
}

std::optional<std::string> start_refusal(const IngestChoice& choice) {
    if (const auto card = card_refusal(choice.source_kind, choice.cloud_primary.has_value())) return std::string(*card);
    for (const auto* destination : {&choice.primary, &choice.backup})
        if (*destination)
            if (auto device = device_name_refusal((*destination)->folder)) return device;
    // first_folder is the backup folder when there is no disk Primary, so that case is covered
    // here. The block below then needs to test the backup only when both exist.
    if (const auto inside = inside_source_refusal(first_folder(choice), choice.source_root))
        return std::string(*inside);
    if (choice.primary && choice.backup) {
        const auto& primary = choice.primary->folder;
        const auto& backup = choice.backup->folder;
        if (const auto inside = inside_source_refusal(backup, choice.source_root)) return std::string(*inside);
        if (destinations_overlap(primary, backup)) return "The backup can't be the primary folder, or inside it.";
    }
    return std::nullopt;
}

std::filesystem::path first_folder(const IngestChoice& choice) {
    if (choice.primary) return choice.primary->folder;
    if (choice.backup) return choice.backup->folder;
    return cloud_plan_folder();
}

std::filesystem::path cloud_plan_folder() { return std::filesystem::temp_directory_path() / "reelwarden-cloud-plan"; }

std::string source_token_name(std::string_view source_name) {
    // Without a separator find gives npos and substr keeps the whole name; "Card A › DCIM" becomes
    // "Card A".
    return std::string(source_name.substr(0, source_name.find(" \u203a ")));
}

}  // namespace reelwarden::ingest
