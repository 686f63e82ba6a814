#pragma once
// Tests against the real ExifTool: a started pool, and what the exiftool program itself reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "exiftool.h"
#include "test_support.h"

namespace reelwarden::testing {

class WithExifTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
        auto started = ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << describe(started.error());
        pool = *started;
    }
    TempDir dir;
    std::shared_ptr<ExifToolPool> pool;
};

// The tags of one file as `exiftool -j` prints them, independently of the pool.
inline nlohmann::json exiftool_read_back(const std::filesystem::path& file, const std::string& tags) {
    const auto out = file.string() + ".json";
    std::system(("exiftool -j " + tags + " '" + file.string() + "' > '" + out + "'").c_str());
    return nlohmann::json::parse(read_file(out))[0];
}

}  // namespace reelwarden::testing
