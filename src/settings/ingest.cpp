#include "settings/ingest.h"

namespace reelwarden {

void IngestSettings::fold_legacy() {
    if (folder_template) templates.photos.folder = *folder_template;
    if (structure) templates.photos.structure = *structure;
    if (verify) verification = *verify ? Verification::SourceAndDestination : Verification::Transfer;
    folder_template.reset();
    structure.reset();
    verify.reset();
}

}  // namespace reelwarden
