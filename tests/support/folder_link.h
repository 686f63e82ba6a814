#pragma once
// A symbolic link to a folder (or a file), made for one test and removed with it, on either build: on Linux
// a link of the system's own; under Wine a Unix link made by the host's ln, which Wine shows as what it leads
// to, as a share that follows links on its server shows one. (Windows' own CreateSymbolicLinkW makes nothing
// under Wine and needs a privilege on Windows.)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "support/generic_path.h"
#include "support/host_program.h"
#include "support/test_support.h"

namespace reelwarden::testing {

class FolderLink {
public:
    // `target` as the link holds it: relative to the link's folder (".", "..") or absolute.
    FolderLink(const std::filesystem::path& target, const std::filesystem::path& link) : link_(link) {
#ifdef _WIN32
        if (!running_under_wine()) {
            refused_ = "links are made here only under Wine";
            return;
        }
        const auto link_text = host_name_of(link);
        const auto target_text = target.is_absolute() ? host_name_of(target) : std::optional(generic_utf8_path(target));
        if (!link_text || !target_text) {
            refused_ = "Wine gives no Unix name for the link";
            return;
        }
        if (host_program("/bin/ln", {"-s", *target_text, *link_text}) != 0) refused_ = "the host's ln made no link";
#else
        if (auto refused = make_symlink(target, link, true)) refused_ = std::move(*refused);
#endif
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;
    // Removed as a link: Windows' own removal of a folder would take the empty folder it leads to instead.
    ~FolderLink() {
        if (refused_) return;
#ifdef _WIN32
        if (const auto link_text = host_name_of(link_)) host_program("/bin/rm", {*link_text});
#else
        std::error_code ignored;
        std::filesystem::remove(link_, ignored);
#endif
    }

    // Why no link was made; none once it is there.
    const std::optional<std::string>& refused() const { return refused_; }

private:
    std::filesystem::path link_;
    std::optional<std::string> refused_;
};

}  // namespace reelwarden::testing
