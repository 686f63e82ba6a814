/*
 * Checks that reading libraries ahead brings their loaded segments into memory and leaves the rest
 * of the file alone. Each test makes a fresh copy of a real library, pushes it out of the page
 * cache, calls read_libraries_ahead and then asks the kernel which pages are resident. The
 * expected ranges come from the copy's own program headers. Both tests depend on the copy being
 * cold at the start, so nothing may read its segments before the call.
 */
#include "platform/read_ahead.h"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/executable_path.h"
#include "support/test_support.h"

namespace reelwarden::platform {
namespace {

// Half open: the page at "to" is no longer part of it.
struct Range {
    std::size_t from, to;  // bytes of the file, whole pages
};

// A copy of the platform's own library (a real shared library, with whatever debugging information the
// build gives it), out of the page cache: nothing of it is in memory until it is read.
class ColdLibrary {
public:
    ColdLibrary() {
        // The address of a function inside the library leads to the file it was loaded from.
        const auto library = module_path_of(reinterpret_cast<const void*>(&read_libraries_ahead));
        if (!library) std::abort();
        std::filesystem::copy_file(*library, path_);
        const int file = open(path_.c_str(), O_RDONLY);
        // Dropping pages from the cache passes over those not yet written to disk, so the fresh
        // copy has to be synced first. The length 0 in the next call means up to the end of the
        // file.
        fsync(file);
        posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        close(file);
    }
    const std::filesystem::path& path() const { return path_; }

    // The loaded segments, as the file's program headers give them.
    std::vector<Range> segments() const {
        std::ifstream in(path_, std::ios::binary);
        Elf64_Ehdr elf{};
        in.read(reinterpret_cast<char*>(&elf), sizeof elf);
        std::vector<Elf64_Phdr> headers(elf.e_phnum);
        in.seekg(static_cast<std::streamoff>(elf.e_phoff));
        in.read(reinterpret_cast<char*>(headers.data()),
                static_cast<std::streamsize>(headers.size() * sizeof(Elf64_Phdr)));
        std::vector<Range> found;
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Start is rounded down and end up to whole pages: with 4096-byte pages, offset 5000 and
        // 3000 bytes give 4096 to 8192. The size in the file is used, not the size in memory,
        // which can include zeroed data the file does not hold.
        for (const Elf64_Phdr& segment : headers)
            if (segment.p_type == PT_LOAD)
                found.push_back(
                    {segment.p_offset / page * page, (segment.p_offset + segment.p_filesz + page - 1) / page * page});
        return found;
    }

    // Which pages of the file are in memory.
    std::vector<bool> resident() const {
        const int file = open(path_.c_str(), O_RDONLY);
        const std::size_t size = std::filesystem::file_size(path_);
        // Mapping the file loads none of its pages as long as they are not touched, so looking
        // does not change the answer. The mapping outlives the closed descriptor.
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0);
        close(file);
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> pages((size + page - 1) / page);
        mincore(mapped, size, pages.data());
        munmap(mapped, size);
        std::vector<bool> in_memory(pages.size());
        // The lowest bit tells whether the page is resident; the other bits are reserved.
        for (std::size_t i = 0; i < pages.size(); ++i) in_memory[i] = pages[i] & 1;
        return in_memory;
    }

    // Takes a new snapshot at each call, so it can be polled while pages are still coming in.
    bool all_resident(const Range& range) const {
        const std::vector<bool> in_memory = resident();
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        for (std::size_t at = range.from / page; at < range.to / page && at < in_memory.size(); ++at)
            if (!in_memory[at]) return false;
        return true;
    }

private:
    // Must stay declared before path_, which is built from it.
    testing::TempDir folder_;
    std::filesystem::path path_ = folder_ / "libcopy.so";
};

TEST(ReadAhead, EveryLoadedSegmentOfEveryLibraryComesIntoMemory) {
    ColdLibrary library;
    testing::TempDir other;
    std::ofstream(other / "notes.txt") << "not a library\n";
    const std::string missing = (other / "gone.so").string(), text = (other / "notes.txt").string();
    // The missing file and the text file come first, to show that neither keeps the library after
    // them from being read.
    const std::vector<const char*> files{missing.c_str(), text.c_str(), library.path().c_str()};
    const std::vector<Range> segments = library.segments();
    ASSERT_GE(segments.size(), 2u);
    // Where the cache could not be emptied the test would pass without any reading ahead, so it
    // fails here instead.
    ASSERT_FALSE(library.all_resident(segments.back())) << "the copy is still in memory: nothing to show";

    read_libraries_ahead(files);

    // Pages may still be arriving after the call has returned, hence the wait.
    for (const Range& segment : segments)
        EXPECT_TRUE(testing::wait_until([&] { return library.all_resident(segment); }))
            << "bytes " << segment.from << "–" << segment.to;
}

TEST(ReadAhead, WhatLiesOutsideTheLoadedSegmentsIsNotRead) {
    ColdLibrary library;
    const std::vector<Range> segments = library.segments();
    const std::size_t end_of_segments = segments.back().to, size = std::filesystem::file_size(library.path());
    if (size < end_of_segments + (2u << 20)) GTEST_SKIP() << "this build's libraries carry no debugging information";
    const std::vector<const char*> files{library.path().c_str()};

    read_libraries_ahead(files);

    // Without this wait the snapshot could be taken before the reading had begun, and would find
    // nothing beyond the segments whatever the code did.
    ASSERT_TRUE(testing::wait_until([&] { return library.all_resident(segments.back()); }));
    const std::vector<bool> in_memory = library.resident();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t read_beyond = 0;
    // The first 1 MiB past the segments is not counted, since the kernel may read somewhat further
    // than asked. The 2 MiB demanded above leave at least another 1 MiB to look at.
    for (std::size_t at = (end_of_segments + (1u << 20)) / page; at < in_memory.size(); ++at)
        read_beyond += in_memory[at];
    EXPECT_EQ(read_beyond, 0u) << "pages of the debugging information were read";
}

}  // namespace
}  // namespace reelwarden::platform
