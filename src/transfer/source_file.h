#pragma once
// A source file opened for one copy, which notices when someone changes it while it is being read.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>

#include "platform/file_io.h"

namespace reelwarden::transfer {

// Why a source read to its end is not taken: its status cannot be read again, or it changed meanwhile.
struct SourceCheckFailure {
    platform::FileError error;
    bool changed = false;
};

class SourceFile {
public:
    // Reads through the page cache; others may read, write and delete it meanwhile.
    static platform::FileResult<SourceFile> open(const std::filesystem::path& path);

    // 0 at the end of the file.
    platform::FileResult<std::size_t> read(std::span<std::byte> buffer) { return file_.read(buffer); }

    // After the last read: `changed` with the error "the source changed while it was copied" when its
    // size, its modification time or its status-change time differ from when it was opened.
    std::expected<void, SourceCheckFailure> check_unchanged() const;

    void close() { file_.close(); }

private:
    SourceFile(platform::File file, platform::FileStamp opened) : file_(std::move(file)), opened_(opened) {}
    platform::File file_;
    platform::FileStamp opened_;
};

}  // namespace reelwarden::transfer
