#include "platform/read_ahead.h"

namespace reelwarden::platform {

// Windows' own prefetcher reads a program's files ahead as it starts.
void read_libraries_ahead(std::span<const char* const>) {}

}  // namespace reelwarden::platform
