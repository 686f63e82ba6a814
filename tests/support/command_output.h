#pragma once
// The standard output of a shell command run by a test (an independent tool such as aws or secret-tool).
#include <cstdio>
#include <string>

namespace reelwarden::testing {

inline std::string capture_output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

}  // namespace reelwarden::testing
