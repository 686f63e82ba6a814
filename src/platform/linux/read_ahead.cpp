#include "platform/read_ahead.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

namespace reelwarden::platform {
namespace {

constexpr std::size_t most_segments = 64;

struct Segments {
    std::array<Elf64_Phdr, most_segments> headers{};
    std::size_t count = 0;
};

// The program headers of an ELF file; none for another kind of file.
Segments segments_of(int file) {
    Segments found;
    Elf64_Ehdr elf{};
    if (pread(file, &elf, sizeof elf, 0) != static_cast<ssize_t>(sizeof elf) ||
        std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64 ||
        elf.e_phentsize != sizeof(Elf64_Phdr) || elf.e_phnum > most_segments)
        return found;
    const std::size_t bytes = elf.e_phnum * sizeof(Elf64_Phdr);
    if (pread(file, found.headers.data(), bytes, static_cast<off_t>(elf.e_phoff)) == static_cast<ssize_t>(bytes))
        found.count = elf.e_phnum;
    return found;
}

// The segment the headers, symbol tables and relocations lie in (read-only, at the start of the file), and
// the writable one the relocations fill.
bool touched_by_loading(const Elf64_Phdr& segment) {
    return (segment.p_offset == 0 && !(segment.p_flags & PF_X)) || (segment.p_flags & PF_W);
}

void read_segments(int file, const Segments& segments, bool loading_part) {
    for (std::size_t i = 0; i < segments.count; ++i) {
        const Elf64_Phdr& segment = segments.headers[i];
        if (segment.p_type == PT_LOAD && touched_by_loading(segment) == loading_part)
            posix_fadvise(file, static_cast<off_t>(segment.p_offset), static_cast<off_t>(segment.p_filesz),
                          POSIX_FADV_WILLNEED);
    }
}

}  // namespace

void read_libraries_ahead(std::span<const char* const> files) {
    std::vector<int> opened;
    opened.reserve(files.size());
    for (const char* path : files) {
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        posix_fadvise(file, 0, 4096, POSIX_FADV_WILLNEED);  // all first pages asked for at once
        opened.push_back(file);
    }
    std::vector<Segments> segments;
    segments.reserve(opened.size());
    for (const int file : opened) segments.push_back(segments_of(file));
    for (const bool loading_part : {true, false})
        for (std::size_t i = 0; i < opened.size(); ++i) read_segments(opened[i], segments[i], loading_part);
    for (const int file : opened) close(file);
}

}  // namespace reelwarden::platform
