#pragma once
// Shared by the transfer engine's tests: card fixtures with real files, hand-made plans, small tmpfs
// mounts (as root), the event stream collected, and a listener that alters a file when it is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>
#ifdef _WIN32
#include <fmt/format.h>
#include <xxhash.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base/channel.h"
#include "base/file_time.h"
#include "plan/plan.h"
#include "platform/dir_entries.h"
#include "support/test_support.h"
#include "transfer/transfer_events.h"

namespace reelwarden::testing {

inline std::string random_bytes(std::size_t size, std::uint32_t seed) {
    std::mt19937_64 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; at += 8) {
        const std::uint64_t word = generator();
        std::memcpy(bytes.data() + at, &word, std::min<std::size_t>(8, size - at));
    }
    return bytes;
}

// Writes a source file and describes it as the card scan would.
inline plan::ScannedFile make_source_file(const std::filesystem::path& path, std::size_t size, base::MediaKind kind,
                                          std::uint32_t seed) {
    write_file(path, random_bytes(size, seed));
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    plan::ScannedFile file;
    file.path = path;
    file.stem = name.substr(0, dot);
    file.ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    file.size = size;
    // A whole second, as every file system here keeps it exactly.
    file.modified = base::file_time_unix_epoch + (1'700'000'000ULL + seed) * base::file_time_units_per_second;
    file.kind = kind;
    return file;
}

// Each file goes to <root>/<YYYY>/<file name>, on the primary and, when given, the backup.
inline plan::TransferPlan plan_for(const std::vector<plan::ScannedFile>& files, const std::filesystem::path& primary,
                                   const std::optional<std::filesystem::path>& backup = std::nullopt) {
    plan::TransferPlan plan;
    plan.destinations.push_back(primary);
    if (backup) plan.destinations.push_back(*backup);
    for (const auto& file : files) {
        const auto relative = std::filesystem::path("2023") / file.path.filename();
        auto sidecar = relative;
        sidecar.replace_extension(".xmp");
        const auto record = std::make_shared<const plan::ScannedFile>(file);
        plan.primary.push_back({record, primary / relative, primary / sidecar, false});
        plan.bytes_primary += file.size;
        if (backup) {
            plan.backup.push_back({record, *backup / relative, *backup / sidecar, false});
            plan.bytes_backup += file.size;
        }
    }
    return plan;
}

inline transfer::TransferOptions options_for(const std::filesystem::path& source_root,
                                             settings::Verification verification) {
    transfer::TransferOptions options;
    options.source_root = source_root;
    options.source_name = "CARD";
    options.destination_names = {"Shuttle A", "Shuttle B"};
    options.verification = verification;
    return options;
}

inline std::vector<transfer::TransferEvent> drain(base::Receiver<transfer::TransferEvent>& events) {
    std::vector<transfer::TransferEvent> all;
    while (auto event = events.try_recv()) all.push_back(std::move(*event));
    return all;
}

template <typename T>
std::vector<T> events_of(const std::vector<transfer::TransferEvent>& events) {
    std::vector<T> found;
    for (const auto& event : events)
        if (const T* typed = std::get_if<T>(&event)) found.push_back(*typed);
    return found;
}

// Every file below `root` whose name ends in `extension` (".part"), in name order.
inline std::vector<std::filesystem::path> files_with_extension(const std::filesystem::path& root,
                                                               std::string_view extension) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->path().extension() == extension) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

inline std::vector<std::filesystem::path> part_files(const std::filesystem::path& root) {
    return files_with_extension(root, ".part");
}

// Whether two files hold the same bytes (a failure then names the files, not their bytes).
inline bool same_bytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    return read_file(a) == read_file(b);
}

inline base::FileTime modified_time_of(const std::filesystem::path& path) {
    const auto entry = platform::entry_metadata(path);
    return entry ? entry->modified : 0;
}

#ifdef _WIN32
// The XXH64 that the xxhsum tool gives, as 16 hexadecimal digits. A Windows program cannot start the
// Linux tool: the library's one-shot hash of the whole file stands in (a copy hashes in streamed blocks).
inline std::string xxhsum_of(const std::filesystem::path& path) {
    const std::string bytes = read_file(path);
    return fmt::format("{:016x}", XXH64(bytes.data(), bytes.size(), 0));
}
#endif

#ifndef _WIN32  // what follows needs Linux: a shell, tmpfs mounts and fanotify
// The XXH64 that the xxhsum tool gives, as 16 hexadecimal digits.
inline std::string xxhsum_of(const std::filesystem::path& path) {
    const std::string command = "xxhsum -H1 '" + path.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    return got ? std::string(line).substr(0, 16) : std::string();
}

// A tmpfs of `size` ("8m") mounted on a new folder; unmounted (lazily) when the object goes.
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& where, const std::string& size) : where_(where) {
        std::filesystem::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~TmpfsMount() { unmount(); }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return where_; }
    // What pulling the drive looks like to the program: the name stays, the volume is gone.
    void unmount() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
        mounted_ = false;
    }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};

// Watches a mount and runs `action` on the file named `name` at its `nth` event of `mask` (1 for the
// first), before the process that opened or reads it goes on: FAN_OPEN_PERM stops an open, FAN_ACCESS_PERM
// a read. `action` gets a descriptor of the file and says whether it did its work; with `nth` 0 it runs at
// every event until it says so.
class FileHook {
public:
    using Action = std::function<bool(int fd)>;
    FileHook(const std::filesystem::path& mount_point, std::string name, int nth, std::uint64_t mask, Action action)
        : name_(std::move(name)), nth_(nth), action_(std::move(action)) {
        fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDWR | O_LARGEFILE);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        if (fan_ < 0 || stop_ < 0 ||
            ::fanotify_mark(fan_, FAN_MARK_ADD | FAN_MARK_MOUNT, mask, AT_FDCWD, mount_point.c_str()) != 0)
            return;
        ready_ = true;
        thread_ = std::jthread([this] { listen(); });
    }
    ~FileHook() {
        if (stop_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] auto ignored = ::write(stop_, &one, sizeof one);
        }
        if (thread_.joinable()) thread_.join();
        if (fan_ >= 0) ::close(fan_);
        if (stop_ >= 0) ::close(stop_);
    }
    FileHook(const FileHook&) = delete;
    FileHook& operator=(const FileHook&) = delete;
    bool ready() const { return ready_; }
    bool fired() const { return fired_.load(); }

private:
    void listen() {
        alignas(fanotify_event_metadata) char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{fan_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            const ssize_t length = ::read(fan_, buffer, sizeof buffer);
            if (length <= 0) continue;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0) continue;
                if (opened_name(event->fd) == name_ && !fired_ && (nth_ == 0 || ++events_ == nth_))
                    fired_ = action_(event->fd);
                const fanotify_response allow{event->fd, FAN_ALLOW};
                [[maybe_unused]] auto ignored = ::write(fan_, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    static std::string opened_name(int fd) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
        return error ? std::string() : target.filename().string();
    }

    std::string name_;
    int nth_ = 1;
    int events_ = 0;
    Action action_;
    int fan_ = -1;
    int stop_ = -1;
    bool ready_ = false;
    std::atomic<bool> fired_{false};
    std::jthread thread_;
};

// Changes one byte of the file in place (its size stays): what a medium that gives back other bytes,
// or a program writing into a file being copied, looks like.
inline bool flip_byte(int fd, off_t at) {
    char byte = 0;
    if (::pread(fd, &byte, 1, at) != 1) return false;
    byte = static_cast<char>(byte ^ 0x5A);
    const bool written = ::pwrite(fd, &byte, 1, at) == 1;
    ::fsync(fd);
    return written;
}

// Flips the first byte of the file named `name` when it is opened for the `nth` time, before the opener
// reads it.
class OpenTamperer : public FileHook {
public:
    OpenTamperer(const std::filesystem::path& mount_point, std::string name, int nth)
        : FileHook(mount_point, std::move(name), nth, FAN_OPEN_PERM, [](int fd) { return flip_byte(fd, 0); }) {}
    bool tampered() const { return fired(); }
};

#endif

}  // namespace reelwarden::testing
