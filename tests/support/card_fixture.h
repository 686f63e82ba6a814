#pragma once
// Card folder trees for the card tests.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/test_support.h"

namespace reelwarden::testing {

// Entries ending in '/' are folders, the rest small files.
inline void build_card(const std::filesystem::path& root, std::initializer_list<const char*> entries) {
    for (std::string entry : entries) {
        if (entry.ends_with('/'))
            std::filesystem::create_directories(root / entry);
        else
            write_file(root / entry, "data");
    }
}

}  // namespace reelwarden::testing
