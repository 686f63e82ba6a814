#pragma once
// A FUSE file system over a temporary folder that refuses one thing some real file systems refuse
// (tests/support/refusing_fs.c), mounted for one test and unmounted with it. Needs root (or a usable
// /dev/fuse) and fusermount.
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>

#include "support/test_support.h"
#include "support/tied_child.h"

namespace reelwarden::testing {

class RefusingFs {
public:
    // O_DIRECT at the open or at reads, every read, the reads of a file opened for reading again, writes or
    // fsync (EIO), flock (ENOLCK), to show links (it follows each itself, as a share whose server follows links
    // does), or nothing.
    enum class Refuses { open, read, every_read, reread, flock, write, fsync, links, nothing };

    // A place in the files whose path holds `in`, `at` bytes from their start: with `flip`, every write stores
    // that byte flipped; with `bad`, every read that reaches it answers EIO; with `hold`, the first read that
    // reaches it stops the file system before it answers (see wait_until_held).
    struct Flip {
        std::string in;
        long long at = 0;
    };

    // `why` tells why it could not be mounted. With `kill_at`, the first rename or link onto a name ending in
    // it kills its caller with SIGKILL instead, renaming nothing.
    RefusingFs(Refuses refuses, std::string& why, const std::string& kill_at = {}, const std::optional<Flip>& flip = {},
               const std::optional<Flip>& bad = {}, const std::optional<Flip>& hold = {}) {
        if (!std::filesystem::exists("/dev/fuse") || !have_program("fusermount")) {
            why = "no /dev/fuse or no fusermount";
            return;
        }
        std::filesystem::create_directories(dir_ / "folder");
        std::filesystem::create_directories(dir_ / "mount");
        const std::string folder = (dir_ / "folder").string(), mount = (dir_ / "mount").string();
        static constexpr const char* modes[] = {"open",  "read",  "reads", "rereads", "flock",
                                                "write", "fsync", "links", "none"};
        const std::string mode = modes[static_cast<int>(refuses)] + (kill_at.empty() ? "" : ",killat=" + kill_at) +
                                 (flip ? ",flip=" + flip->in + "@" + std::to_string(flip->at) : "") +
                                 (bad ? ",eio=" + bad->in + "@" + std::to_string(bad->at) : "") +
                                 (hold ? ",holdat=" + hold->in + "@" + std::to_string(hold->at) : "");
        pid_ = start_tied({.argv = {REFUSING_FS, folder, mount, mode}});
        if (pid_ < 0) {
            why = "cannot start the FUSE file system";
            return;
        }
        for (int tries = 0; tries < 200 && !mounted(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!mounted()) why = "the FUSE file system did not mount (it needs root)";
    }
    RefusingFs(const RefusingFs&) = delete;
    RefusingFs& operator=(const RefusingFs&) = delete;
    ~RefusingFs() {
        resume();
        if (mounted()) std::system(("fusermount -u -z '" + (dir_ / "mount").string() + "'").c_str());
        stop_daemon(SIGTERM);
    }

    // The daemon dies and leaves its mount behind: every access there answers "Transport endpoint is not
    // connected".
    void kill_daemon() { stop_daemon(SIGKILL); }

    // The daemon stops answering, as a share whose server hangs does: every access there waits, in the
    // kernel, until `resume` (or the end of this fixture).
    void pause() {
        if (pid_ > 0) paused_ = ::kill(pid_, SIGSTOP) == 0;
    }
    void resume() {
        if (std::exchange(paused_, false)) ::kill(pid_, SIGCONT);
    }

    // Waits until the read of the `hold` place has stopped the file system; false when it ended instead, or
    // never stopped within a minute. `resume` lets it answer.
    bool wait_until_held() {
        for (int tries = 0; tries < 6000 && pid_ > 0; ++tries) {
            int status = 0;
            const pid_t changed = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
            if (changed == pid_ && WIFSTOPPED(status)) return paused_ = true;
            if (changed != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The bytes the file system has read so far, from its folder and from the kernel's requests (the bytes
    // of writes among them): what a reader has made it read shows as it grows.
    std::uint64_t bytes_read() const {
        std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
        for (std::string word; io >> word;)
            if (word == "rchar:") {
                std::uint64_t bytes = 0;
                io >> bytes;
                return bytes;
            }
        return 0;
    }

    bool mounted() const {
        std::ifstream mounts("/proc/self/mounts");
        const std::string wanted = " " + (dir_ / "mount").string() + " fuse";
        for (std::string line; std::getline(mounts, line);)
            if (line.find(wanted) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path root() const { return dir_ / "mount"; }

    // The folder the file system shows.
    std::filesystem::path folder() const { return dir_ / "folder"; }

private:
    void stop_daemon(int signal) { stop_tied(pid_, signal); }

    TempDir dir_;
    pid_t pid_ = -1;
    bool paused_ = false;
};

// Lets a paused share answer again after `deadline`, so that a call of the test's (the UI) thread that waits
// on it ends; `released` tells whether it had to.
class ReleaseAfter {
public:
    ReleaseAfter(RefusingFs& share, std::chrono::seconds deadline)
        : thread_([this, &share, deadline](std::stop_token stop) {
              std::mutex mutex;
              std::unique_lock lock(mutex);
              if (!std::condition_variable_any().wait_for(lock, stop, deadline, [] { return false; })) {
                  if (stop.stop_requested()) return;
                  released_ = true;
                  share.resume();
              }
          }) {}
    // Stops the deadline; the share is the test's again.
    bool released() {
        thread_.request_stop();
        thread_.join();
        return released_;
    }

private:
    std::atomic<bool> released_ = false;
    std::jthread thread_;
};

}  // namespace reelwarden::testing
