#pragma once
// A network share "\\server\share" that Wine reaches as a folder of the test's own: Wine takes the share from
// $WINEPREFIX/dosdevices/unc/server/share, made here as a host link to the folder and taken away at the end.
// The server's name is the test's own, as other tests use the prefix at the same time.
#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "base/utf8_path.h"
#include "support/host_program.h"
#include "support/test_support.h"

namespace reelwarden::testing {

class WineShare {
public:
    // The share "\\<a server of its own>\<share>" over `folder` (made when missing).
    WineShare(const std::filesystem::path& folder, const std::string& share) {
        std::filesystem::create_directories(folder);
        wchar_t prefix[MAX_PATH + 1] = {};
        const auto target = host_name_of(folder);
        if (!running_under_wine() || GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH + 1) == 0 || !target) {
            refused_ = "shares are made here only under Wine, in the prefix WINEPREFIX names";
            return;
        }
        server_ = "reelwarden-" + std::to_string(std::random_device{}());
        server_folder_ = base::utf8_path(std::filesystem::path(prefix)) + "/dosdevices/unc/" + server_;
        share_ = share;
        target_ = *target;
        if (host_program("/bin/mkdir", {"-p", server_folder_}) != 0 || !bring_back()) {
            refused_ = "the host made no share folder in " + server_folder_;
            return;
        }
        root_ = base::path_from_utf8("\\\\" + server_ + "\\" + share);
    }
    ~WineShare() {
        if (!server_folder_.empty()) host_program("/bin/rm", {"-rf", server_folder_});
    }
    WineShare(const WineShare&) = delete;
    WineShare& operator=(const WineShare&) = delete;

    // Why no share was made; none once it is there.
    const std::optional<std::string>& refused() const { return refused_; }
    // "\\server\share".
    const std::filesystem::path& root() const { return root_; }
    // The share goes away as a server that stops answering does, and comes back; its folder stays on the host.
    bool take_away() const { return host_program("/bin/rm", {server_folder_ + "/" + share_}) == 0; }
    bool bring_back() const { return host_program("/bin/ln", {"-s", target_, server_folder_ + "/" + share_}) == 0; }
    // A share of a server that is not there: "\\<server>-gone\<share>".
    std::filesystem::path gone() const { return base::path_from_utf8("\\\\" + server_ + "-gone\\share"); }

private:
    std::string server_;
    std::string server_folder_;  // the host's
    std::string share_;
    std::string target_;  // the host's folder the share shows
    std::filesystem::path root_;
    std::optional<std::string> refused_;
};

}  // namespace reelwarden::testing
#endif
