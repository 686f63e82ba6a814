#pragma once
// The files a card holds beyond what its layout reads: so that none stays on the card unsaid.
#include <filesystem>

#include "camera/card_scan.h"

namespace reelwarden::camera {

// A folder (or an entry of one) that could not be listed: a warning, and kept as unread.
void note_unread_folder(const platform::DirError& error, CardScan& scan);

// Adds every regular file below `root` in a folder the scan did not read to the scan's files left on the
// card, and every folder it cannot list to the unread ones. Hidden and system entries and links are passed
// over, as the scan passes them over, and so is a folder the walks' rule does not enter (card_walk.h).
void note_files_outside_layout(const std::filesystem::path& root, CardScan& scan);

}  // namespace reelwarden::camera
