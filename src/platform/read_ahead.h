#pragma once
// Reading a program's libraries into memory before the system's loader asks for them.
#include <span>

namespace reelwarden::platform {

// Has the system read the shared libraries `files` into memory, side by side and without waiting for
// them: first what loading them touches (headers, symbol tables, relocations, data), which the loader
// would otherwise fetch a page fault at a time, then their code and constants. What lies outside their
// loaded segments, such as debugging information, is not read. A missing file is passed over.
void read_libraries_ahead(std::span<const char* const> files);

}  // namespace reelwarden::platform
