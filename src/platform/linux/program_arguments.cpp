/*
 * Copies the argc entries of argv, program name included, into owned strings.
 */
#include "platform/program_arguments.h"

namespace reelwarden::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace reelwarden::platform
