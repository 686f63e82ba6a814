#pragma once
// The arguments a stand-in program passes on as it was given them, each followed by a zero byte
// (tests/platform/windows/print_arguments.cpp, the PowerShell stand-in of the eject test).
#include <string>
#include <vector>

namespace reelwarden::testing {

inline std::vector<std::string> split_at_zero(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace reelwarden::testing
