#include "platform/shared_library.h"

#include <dlfcn.h>

namespace reelwarden::platform {

std::expected<SharedLibrary, std::string> SharedLibrary::load(const std::string& name) {
    // Its symbols stay its own: nothing loaded later binds to them by chance.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        return std::unexpected(error ? std::string(error) : name + ": cannot be loaded");
    }
    return SharedLibrary(handle, name);
}

std::string SharedLibrary::file_name(const std::string& name, int major) {
    return "lib" + name + ".so." + std::to_string(major);
}

void* SharedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace reelwarden::platform
