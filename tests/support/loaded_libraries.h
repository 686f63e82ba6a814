#pragma once
// Which libraries this test process has mapped: for code that loads a library only when first used.
#include <fstream>
#include <sstream>
#include <string>

namespace reelwarden::test {

// Whether a file whose name starts with `file` ("libcurl.so.") is mapped into this process.
inline bool mapped_in_this_process(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/" + file) != std::string::npos;
}

}  // namespace reelwarden::test
