#pragma once
// For checks of what the system refuses an ordinary user, where the tests run as root (as CI does): root
// reads and writes past every permission. While this object lives, the thread that made it reaches files
// as an unprivileged user: its file-system user and group become that user's, which also drops the
// capabilities that pass permissions by. The rest of the process stays root, and so does this thread for
// everything but file access; the thread is root again when the object goes.
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace reelwarden::testing {

// "nobody" and "nogroup" on Debian, by number: no user database is read.
constexpr uid_t unprivileged_user = 65534;
constexpr gid_t unprivileged_group = 65534;

class UnprivilegedFiles {
public:
    // `owned`, a folder of the test's own, and everything in it become the user's, as a user's own files are.
    explicit UnprivilegedFiles(const std::filesystem::path& owned) {
        give(owned);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(owned)) give(entry.path());
        setfsgid(unprivileged_group);
        setfsuid(unprivileged_user);
        // setfsuid answers the identity it replaces; an invalid one changes nothing.
        if (setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(unprivileged_user))
            throw std::runtime_error("cannot take an unprivileged user's file access");
    }
    ~UnprivilegedFiles() {
        setfsuid(0);
        setfsgid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

private:
    static void give(const std::filesystem::path& path) {
        if (lchown(path.c_str(), unprivileged_user, unprivileged_group) != 0)
            throw std::runtime_error("cannot hand " + path.string() + " to an unprivileged user");
    }
};

}  // namespace reelwarden::testing
