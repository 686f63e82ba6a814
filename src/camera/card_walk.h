#pragma once
// The one rule of every walk over a card's folders. Where links show as plain folders (Wine shows a Unix link
// so; a share may follow links on its server), a walk meets a folder it entered already (loop -> .) or one
// that leads out of the card (up -> .., a link elsewhere): it enters neither, so it ends, reads each folder
// once and reads nothing but the card.
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "camera/card_scan.h"
#include "platform/file_io.h"

namespace reelwarden::camera {

// Whether an entry listed in a folder of the card (not as a folder) is a link, which no walk copies or enters:
// one that leads to a file out of the card is kept among what stays on it and warned of; one that leads to a
// file of the card is that file, met where it lies; one that leads to a folder or nowhere holds no file.
// `reached_folder`: its folder as reached_path names it, empty where the system cannot say.
bool passes_over_link(const platform::DirEntry& file, const std::filesystem::path& reached_folder, CardScan& scan);

class CardWalk {
public:
    // A walk that has entered `root`.
    explicit CardWalk(const std::filesystem::path& root);

    // Counts `folder` as entered, as one another walk read whole.
    void entered(const std::filesystem::path& folder);

    // Whether the walk enters `folder`, a folder met on the card: once, by what it leads to, and only within
    // the root, which needs the system to say where it leads. A folder passed over is warned of, once per
    // scan; one whose place is unknown is kept as unread.
    bool enters(const std::filesystem::path& folder, CardScan& scan);

private:
    struct IdentityLess {
        bool operator()(const platform::FileIdentity& a, const platform::FileIdentity& b) const {
            return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
        }
    };
    std::filesystem::path resolved_root_;
    std::vector<platform::FileIdentity> above_root_;                                 // the folders the root lies in
    std::map<platform::FileIdentity, std::filesystem::path, IdentityLess> entered_;  // and where first met
};

}  // namespace reelwarden::camera
