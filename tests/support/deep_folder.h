#pragma once
// A chain of real folders below `base` whose path grows past the longest one the system takes (PATH_MAX):
// each folder exists, and the first whose path is too long cannot be listed by its path ("File name too
// long"), as a card's folder can be that a camera or another system wrote. Made and removed through
// folder descriptors, since no path reaches its end.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace reelwarden::testing {

class DeepFolder {
public:
    explicit DeepFolder(const std::filesystem::path& base) {
        std::filesystem::create_directories(base);
        fds_.push_back(::open(base.c_str(), O_DIRECTORY | O_RDONLY));
        std::filesystem::path path = base;
        while (fds_.back() >= 0 && path.native().size() < PATH_MAX) {
            path /= name_;
            if (::mkdirat(fds_.back(), name_.c_str(), 0755) != 0) break;
            fds_.push_back(::openat(fds_.back(), name_.c_str(), O_DIRECTORY | O_RDONLY));
        }
        if (path.native().size() >= PATH_MAX) unreachable_ = path;
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;
    ~DeepFolder() {
        for (std::size_t i = fds_.size(); i-- > 1;) {
            ::close(fds_[i]);
            ::unlinkat(fds_[i - 1], name_.c_str(), AT_REMOVEDIR);
        }
        if (!fds_.empty() && fds_[0] >= 0) ::close(fds_[0]);
    }

    // The first folder of the chain whose path is too long; empty when the chain could not be made.
    const std::filesystem::path& unreachable() const { return unreachable_; }

private:
    std::string name_ = std::string(250, 'd');
    std::vector<int> fds_;
    std::filesystem::path unreachable_;
};

}  // namespace reelwarden::testing
