#pragma once
// Real file systems for the volume tests: a disk image on a loop device, mounted in a test folder, or a
// small tmpfs. Needs root; `skip_reason` says why a fixture cannot be made here.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_program.h"
#include "support/test_support.h"

namespace reelwarden::testing {

inline bool run_quietly(const std::vector<std::string>& arguments) {
    const auto result = platform::run_program(arguments);
    return result && result->exit_code == 0;
}

// Tests that list every volume may be looking into this one for a moment; umount then says busy.
inline bool unmount_when_free(const std::filesystem::path& root) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (run_quietly({"umount", root.string()})) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class MountedImage {
public:
    // ExFat goes through exfat-fuse, as a machine without the kernel's exFAT mounts it; Fat32 through fusefat
    // as a person mounts a card's image with it: the file itself, no subtype (the mount's type is then
    // "fuse.fusefat") and no block device the system could read the file system's name from.
    enum class Format { Fat, Ext4, ExFat, Fat32 };

    // None, with `why` filled, when the machine cannot make this fixture.
    static std::unique_ptr<MountedImage> create(Format format, const std::string& label, std::string& why,
                                                int megabytes = 32) {
        if (!running_as_root()) return why = "mounting needs root", nullptr;
        const bool fat = format == Format::Fat || format == Format::Fat32;
        const char* needed = fat ? "fusefat" : format == Format::ExFat ? "mount.exfat-fuse" : "mkfs.ext4";
        const char* maker = fat ? "mkfs.vfat" : format == Format::ExFat ? "mkfs.exfat" : "mount";
        for (const char* tool : {"losetup", needed, maker})
            if (!have_program(tool)) return why = std::string(tool) + " is not installed", nullptr;
        auto image = std::unique_ptr<MountedImage>(new MountedImage(format));
        const std::string file = (image->dir_ / "card.img").string();
        if (!run_quietly({"truncate", "-s", std::to_string(megabytes) + "M", file}))
            return why = "cannot make an image", nullptr;
        std::vector<std::string> formatter = {"mkfs.ext4", "-q", "-L", label, file};
        if (fat) formatter = {"mkfs.vfat", "-F", format == Format::Fat ? "16" : "32", "-n", label, file};
        if (format == Format::ExFat) formatter = {"mkfs.exfat", "-L", label, file};
        if (!run_quietly(formatter)) return why = "cannot format the image", nullptr;
        std::filesystem::create_directories(image->root());
        if (format == Format::Fat32) {
            if (!image->mount()) return why = "the image cannot be mounted here", nullptr;
            return image;
        }
        const auto attached = platform::run_program({"losetup", "-f", "--show", file});
        if (!attached || attached->exit_code != 0) return why = "no free loop device", nullptr;
        image->device_ = attached->standard_output.substr(0, attached->standard_output.find('\n'));
        if (!image->mount()) return why = "the image cannot be mounted here", nullptr;
        return image;
    }

    ~MountedImage() {
        if (mounted()) unmount_when_free(root());
        if (!device_.empty()) run_quietly({"losetup", "-d", device_});
    }

    const std::filesystem::path root() const { return dir_ / "CARD"; }
    const std::string& device() const { return device_; }

    // FAT goes through FUSE (no vfat in this kernel); its source is named after the device, as the kernel's
    // own vfat mount would show it. FAT16, because this FUSE helper reports no sizes for FAT32 (which Fat32
    // shows as it is).
    bool mount() {
        if (format_ == Format::Fat)
            return run_quietly({"fusefat", "-o", "rw+,fsname=" + device_ + ",subtype=vfat", device_, root().string()});
        if (format_ == Format::Fat32)
            return run_quietly({"fusefat", "-o", "rw+", (dir_ / "card.img").string(), root().string()});
        if (format_ == Format::ExFat) return run_quietly({"mount.exfat-fuse", device_, root().string()});
        return run_quietly({"mount", device_, root().string()});
    }
    bool unmount() { return unmount_when_free(root()); }
    // The image on a new loop device, as after the power comes back: nothing the old device held in memory
    // is read again. Only while unmounted.
    bool attach_anew() {
        if (!run_quietly({"losetup", "-d", device_})) return false;
        device_.clear();
        const auto attached = platform::run_program({"losetup", "-f", "--show", (dir_ / "card.img").string()});
        if (!attached || attached->exit_code != 0) return false;
        device_ = attached->standard_output.substr(0, attached->standard_output.find('\n'));
        return true;
    }
    bool mounted() const { return run_quietly({"mountpoint", "-q", root().string()}); }

private:
    explicit MountedImage(Format format) : format_(format) {}
    Format format_;
    TempDir dir_;
    std::string device_;
};

// A tmpfs of `megabytes` mounted in a test folder; unmounted with the fixture.
class MountedTmpfs {
public:
    static std::unique_ptr<MountedTmpfs> create(int megabytes, std::string& why, bool read_only = false) {
        if (!running_as_root()) return why = "mounting needs root", nullptr;
        auto fs = std::unique_ptr<MountedTmpfs>(new MountedTmpfs);
        std::filesystem::create_directories(fs->root());
        std::string options = "size=" + std::to_string(megabytes) + "m";
        if (read_only) options += ",ro";
        if (!run_quietly({"mount", "-t", "tmpfs", "-o", options, "tmpfs", fs->root().string()}))
            return why = "tmpfs cannot be mounted here", nullptr;
        return fs;
    }
    ~MountedTmpfs() { unmount_when_free(root()); }
    std::filesystem::path root() const { return dir_ / "mnt"; }

private:
    MountedTmpfs() = default;
    TempDir dir_;
};

}  // namespace reelwarden::testing
