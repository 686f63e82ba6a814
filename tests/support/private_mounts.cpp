// Every test program on Linux that may mount (as root) does so in a mount namespace of its own: the card
// images and small drives it mounts are seen by no other program on the machine, whose volume lists and
// on-mount reactions would take them up, and it sees none of theirs. What it leaves mounted goes with it.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Made before main, while the program has one thread: the namespace is the whole program's.
const bool private_mounts = [] {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) return false;
    // Nothing mounted here propagates back to the machine's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

}  // namespace
