#pragma once
// Whether one folder lies within another as the drives see them, not as their path texts read: a folder
// reached through a link or a junction, or a second mount of the same folder, is the folder it leads to.
#include <filesystem>

namespace reelwarden::ingest {

// Whether `inner` is `outer` or below it: by path, after links, junctions and ".." are resolved as far as
// the paths exist, and by what each folder leads to (device and inode, or volume and file index), so a bind
// mount of `outer` elsewhere does not hide it. Parts of `inner` that do not exist yet are taken as they are
// written.
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace reelwarden::ingest
