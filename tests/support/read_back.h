#pragma once
// What the exiftool program itself reads back from a file, independently of the pool.
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/test_support.h"

namespace reelwarden::testing {

// The named tags of one file as `exiftool -j` prints them.
inline nlohmann::json exiftool_read_back(const std::filesystem::path& file, const std::string& tags) {
    const auto out = file.string() + ".json";
    std::system(("exiftool -j " + tags + " '" + file.string() + "' > '" + out + "'").c_str());
    return nlohmann::json::parse(read_file(out))[0];
}

}  // namespace reelwarden::testing
