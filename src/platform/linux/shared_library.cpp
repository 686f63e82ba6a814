/*
 * Loads a shared library by name and looks up symbols through the handle that load obtained,
 * passing on the loader's own error text when loading fails.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace reelwarden::platform {

namespace {

std::expected<void*, std::string> open_library(const std::string& name, int mode) {
    void* handle = dlopen(name.c_str(), mode);
    if (!handle) {
        const char* error = dlerror();
        return std::unexpected(error ? std::string(error) : name + ": cannot be loaded");
    }
    return handle;
}

}  // namespace

// RTLD_NOW resolves undefined symbols during the load, so a missing one fails here and not at a
// later call.
std::expected<SharedLibrary, std::string> SharedLibrary::load(const std::string& name) {
    // Its symbols stay its own: nothing loaded later binds to them by chance.
    const auto handle = open_library(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::unexpected(handle.error());
    return SharedLibrary(*handle, name);
}

// The name "ssl" with major 3 gives "libssl.so.3".
std::string SharedLibrary::file_name(const std::string& name, int major) {
    return "lib" + name + ".so." + std::to_string(major);
}

// Gives null when the name is not found.
void* SharedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace reelwarden::platform
