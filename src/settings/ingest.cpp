/*
 * Folds values read under legacy keys into the current fields, and copies transfer options between
 * two sections.
 */
#include "settings/ingest.h"

namespace reelwarden::settings {

void IngestSettings::fold_legacy() {
    if (folder_template) templates.photos.folder = *folder_template;
    if (structure) templates.photos.structure = *structure;
    // An old false becomes Transfer, while an absent key leaves verification as it is.
    if (verify) verification = *verify ? Verification::SourceAndDestination : Verification::Transfer;
    // Clearing them makes a second fold change nothing, so later edits to the current fields
    // survive it.
    folder_template.reset();
    structure.reset();
    verify.reset();
}

void copy_ingest_options(IngestSettings& to, const IngestSettings& from) {
    to.incremental = from.incremental;
    to.verification = from.verification;
    to.types = from.types;
    to.filter = from.filter;
    to.locked = from.locked;
    to.apply_template = from.apply_template;
    to.open_mode = from.open_mode;
    to.open_in_background = from.open_in_background;
    to.unmount_after = from.unmount_after;
}

}  // namespace reelwarden::settings
