#pragma once
// A read-only view of a folder through a bind mount (root only), taken away again when it goes, also when
// the test fails. Even root cannot write through it.
#include <sys/mount.h>

#include <filesystem>

namespace reelwarden::testing {

class ReadOnlyBind {
public:
    ReadOnlyBind(const std::filesystem::path& folder, const std::filesystem::path& view) : view_(view) {
        std::filesystem::create_directories(view);
        mounted_ = ::mount(folder.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) == 0;
        read_only_ = mounted_ &&
                     ::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyBind() {
        if (mounted_) ::umount2(view_.c_str(), MNT_DETACH);
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
    bool ok() const { return read_only_; }

private:
    std::filesystem::path view_;
    bool mounted_ = false;
    bool read_only_ = false;
};

}  // namespace reelwarden::testing
