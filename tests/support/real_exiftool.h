#pragma once
// Tests against the real ExifTool: a pool of it, and what the program reads from a sidecar on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>

#include "exiftool/exiftool.h"
#include "support/test_support.h"

namespace reelwarden::testing {

inline std::string shell_quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Every XMP tag of a sidecar as `exiftool -j` prints it, without the file's name and the toolkit;
// null when exiftool cannot read it.
inline nlohmann::json xmp_tags_of(const TempDir& dir, const std::filesystem::path& sidecar) {
    const auto out = dir / "xmp-tags.json";
    const std::string command = "exiftool -q -j -XMP:all " + shell_quote(sidecar) + " > " + shell_quote(out) +
                                " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return nullptr;
    nlohmann::json stored = nlohmann::json::parse(read_file(out))[0];
    for (const char* bookkeeping : {"SourceFile", "XMPToolkit"}) stored.erase(bookkeeping);
    return stored;
}

// An XMP sidecar with the rating `rating`, as a camera or an editor leaves one.
inline void write_rated_sidecar(const std::filesystem::path& file, int rating) {
    write_file(file, fmt::format("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                 "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                 "rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"{}\"/>"
                                 "</rdf:RDF></x:xmpmeta>\n",
                                 rating));
}

// A damaged sidecar whose elements nest `depth` deep: ExifTool works on it for minutes (200,000 deep).
inline void write_deep_sidecar(const std::filesystem::path& file, std::size_t depth) {
    std::string nested;
    nested.reserve(7 * depth);
    for (std::size_t i = 0; i < depth; ++i) nested += "<a>";
    for (std::size_t i = 0; i < depth; ++i) nested += "</a>";
    write_file(file,
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\">" +
                   nested + "</rdf:Description></rdf:RDF></x:xmpmeta>\n");
}

class RealExifTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
        auto started = exiftool::ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << exiftool::describe(started.error());
        pool = *started;
    }
    TempDir dir;
    std::shared_ptr<exiftool::ExifToolPool> pool;
};

}  // namespace reelwarden::testing
