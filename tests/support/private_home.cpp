// Every test program starts in a home of its own: an empty folder made for the run and removed after it,
// with the per-user folders (HOME and the XDG base folders) inside it. So no test reads the user's files by
// chance, and a test that works only with what some home holds fails here too. A test that needs a home of
// its own still makes one.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "reelwarden-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        home_ = pattern;
        owner_ = getpid();
        setenv("HOME", home_.c_str(), 1);
        for (const auto& [name, folder] : {std::pair{"XDG_CONFIG_HOME", ".config"},
                                           {"XDG_DATA_HOME", ".local/share"},
                                           {"XDG_CACHE_HOME", ".cache"},
                                           {"XDG_STATE_HOME", ".local/state"}})
            setenv(name, (home_ / folder).c_str(), 1);
    }
    ~PrivateHome() {
        // A forked child that ends through exit() leaves the folder to the test that made it.
        if (home_.empty() || getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::filesystem::path home_;
    pid_t owner_ = 0;
};

// Made before main, when no thread reads the environment yet.
const PrivateHome private_home;

}  // namespace
