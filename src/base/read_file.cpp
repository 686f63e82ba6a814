#include "base/read_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>

#include "base/utf8_path.h"

namespace reelwarden::base {

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
    std::string bytes;
    if (auto read = read_whole_file_into(path, bytes); !read) return std::unexpected(std::move(read.error()));
    return bytes;
}

std::expected<void, std::string> read_whole_file_into(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(fmt::format("cannot open {}: {}", display_path(path), std::strerror(errno)));
    // One read of the size the file has: a stream that grows its text as it reads copies it again and again.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in) {
        in.clear();  // not seekable: read as a stream below
    } else if (size > 0) {
        bytes.resize_and_overwrite(static_cast<std::size_t>(size), [&](char* data, std::size_t length) {
            in.read(data, static_cast<std::streamsize>(length));
            return static_cast<std::size_t>(in.gcount());
        });
    }
    // What the size did not tell: a file that grew meanwhile, or one that reports no size (as /proc's do).
    std::array<char, 65536> chunk;
    while (in && (in.read(chunk.data(), chunk.size()) || in.gcount() > 0))
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::unexpected(fmt::format("cannot read {}: {}", display_path(path), std::strerror(errno)));
    return {};
}

}  // namespace reelwarden::base
