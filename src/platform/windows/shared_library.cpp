/*
 * Loads a shared library by name, builds the versioned file name of one and looks up its exported
 * symbols. A failed load comes back as text with the library's name and the system's error, not as
 * an exception.
 */
#include "platform/shared_library.h"

#include <windows.h>

#include "platform/windows/win32.h"

namespace reelwarden::platform {

std::expected<SharedLibrary, std::string> SharedLibrary::load(const std::string& name) {
    // Looked up in the program's folder and the system's, never in the working folder.
    HMODULE module = LoadLibraryExW(win32::utf16(name).c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return std::unexpected(name + ": " + win32::error_text(GetLastError()));
    return SharedLibrary(module, name);
}

std::string SharedLibrary::file_name(const std::string& name, int major) {
    // The major version is part of the file name: "codec" and 3 give "codec-3.dll".
    return name + "-" + std::to_string(major) + ".dll";
}

void* SharedLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace reelwarden::platform
