#pragma once
// The program's command line as the system holds it, without loss.
#include <string>
#include <vector>

namespace reelwarden::platform {
// The program's command line as UTF-8 text, its own name first. On Windows argv holds the ANSI code page's
// reading of it, which loses what that page lacks, so the wide command line is read instead.
std::vector<std::string> program_arguments(int argc, char** argv);
}
