#pragma once
// A shared library loaded while the program runs, for code the program needs only when first used: it then
// stays loaded until the program ends, so what it handed out stays valid.
#include <expected>
#include <string>

namespace reelwarden::platform {

class SharedLibrary {
public:
    // `name` as the system's loader looks it up (a file name such as "libavutil.so.57" or "avutil-57.dll");
    // the loader's own text when it is not found or cannot be loaded.
    static std::expected<SharedLibrary, std::string> load(const std::string& name);

    // The file of a library by its name and major version, as this system names it: "libavutil.so.57" here,
    // "avutil-57.dll" on Windows.
    static std::string file_name(const std::string& name, int major);

    // The address of the function or object `name`; null when the library has none.
    void* symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace reelwarden::platform
