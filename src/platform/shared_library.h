#pragma once
// A shared library loaded while the program runs, for code the program needs only when first used: it then
// stays loaded until the program ends, so what it handed out stays valid.
#include <expected>
#include <string>
#include <utility>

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

    // The function `name` as a pointer of its declared type, or which library lacks it.
    template <class Function>
    std::expected<Function, std::string> function(const char* name) const {
        if (void* address = symbol(name)) return reinterpret_cast<Function>(address);
        return std::unexpected(name_ + " has no " + name);
    }

private:
    SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
    void* handle_;
    std::string name_;
};

}  // namespace reelwarden::platform

// For a loader that fills a struct of function pointers named after the functions, inside a function that
// returns a std::expected with a text error: the function `name` of `library` into `functions.name`, or the
// return of which library lacks it.
#define REELWARDEN_LOAD_FUNCTION(library, functions, name)                        \
    if (const auto found = (library).function<decltype((functions).name)>(#name)) \
        (functions).name = *found;                                                \
    else                                                                          \
        return std::unexpected(found.error())
