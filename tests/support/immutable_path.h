#pragma once
// A file or folder made immutable (`chattr +i`) for as long as this lives, and changeable again when it
// goes, also when the test fails: not even root may replace the file or add to the folder then. Where
// chattr, the file system or the user does not allow it, `set()` is false and nothing changed.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace reelwarden::testing {

class ImmutablePath {
public:
    explicit ImmutablePath(std::filesystem::path path) : path_(std::move(path)) {
        set_ = std::system(("chattr +i " + quoted() + " 2>/dev/null").c_str()) == 0;
    }
    ~ImmutablePath() {
        if (!set_) return;
        [[maybe_unused]] const int undone = std::system(("chattr -i " + quoted()).c_str());
    }
    ImmutablePath(const ImmutablePath&) = delete;
    ImmutablePath& operator=(const ImmutablePath&) = delete;
    bool set() const { return set_; }

private:
    std::string quoted() const { return "'" + path_.string() + "'"; }

    std::filesystem::path path_;
    bool set_ = false;
};

}  // namespace reelwarden::testing
