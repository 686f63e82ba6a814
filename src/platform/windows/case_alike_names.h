#pragma once
// Names of one listing alike but for case. A drive that keeps them apart (a share of a Linux drive, Wine's
// view of one, a folder marked case-sensitive) lists each, while opening a name may reach the file of another:
// Wine lists Latin-1 IMG_\xE9.JPG and img_\xE8.jpg as IMG_\uFFFD.JPG and img_\uFFFD.jpg and opens both names as
// one file. Names listed more than once alike to the letter are not these; the listing refuses them on its own.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>

namespace reelwarden::platform::win32 {

using NamesReachingOthers = std::map<std::wstring, std::string, std::less<>>;

// By listed name, why each name alike but for case to another of `listed` cannot be read by its own: it
// reaches another entry's file or folder. A name that reaches its own entry is not among them.
NamesReachingOthers names_reaching_others(const std::filesystem::path& folder,
                                          std::span<const WIN32_FIND_DATAW> listed);

}  // namespace reelwarden::platform::win32
