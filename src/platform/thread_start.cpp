#include "platform/thread_start.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "base/logging.h"

namespace reelwarden::platform {

void end_program(std::string_view what, std::string_view reason) {
    const auto log = base::logging::get("reelwarden");
    log->critical("{}: {}", what, reason);
    log->flush();
    fmt::print(stderr, "Error: {}: {}\n", what, reason);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);  // other threads may still run: skip the destructors of globals they use
}

}  // namespace reelwarden::platform
