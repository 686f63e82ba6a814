#pragma once
// A path typed by the user, spelt as the drive holds it.
#include <filesystem>

namespace reelwarden::platform {

// `path` with each name that the drive holds in another case (where names_ignore_case: CARD1 typed for the
// folder card1) in the drive's spelling, so that the records made from it name the folder as it lies there.
// A name is spelt as the entry it opens, never as another alike but for case; the names below the first that
// is not there, and any path where names are told apart by case, stay as written.
std::filesystem::path path_as_held(const std::filesystem::path& path);

}  // namespace reelwarden::platform
