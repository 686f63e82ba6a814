#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace reelwarden::platform {
namespace {

#ifdef _WIN32
const std::string system_library = "kernel32.dll";
const char* const system_function = "lstrlenA";
using LengthFunction = int(__stdcall*)(const char*);
#else
const std::string system_library = SharedLibrary::file_name("c", 6);
const char* const system_function = "strlen";
using LengthFunction = std::size_t (*)(const char*);
#endif

TEST(SharedLibrary, FileNamesFollowTheSystemsConvention) {
#ifdef _WIN32
    EXPECT_EQ(SharedLibrary::file_name("avutil", 57), "avutil-57.dll");
#else
    EXPECT_EQ(SharedLibrary::file_name("avutil", 57), "libavutil.so.57");
    EXPECT_EQ(system_library, "libc.so.6");
#endif
}

TEST(SharedLibrary, ALoadedLibrarysFunctionsCanBeCalled) {
    const auto library = SharedLibrary::load(system_library);
    ASSERT_TRUE(library) << library.error();
    const auto length = library->function<LengthFunction>(system_function);
    ASSERT_TRUE(length) << length.error();
    EXPECT_EQ((*length)("four"), 4);
    EXPECT_NE(library->symbol(system_function), nullptr);
    EXPECT_EQ(library->symbol("reelwarden_no_such_function"), nullptr);
}

TEST(SharedLibrary, AMissingFunctionIsAnErrorThatNamesItAndItsLibrary) {
    const auto library = SharedLibrary::load(system_library);
    ASSERT_TRUE(library) << library.error();
    const auto missing = library->function<LengthFunction>("reelwarden_no_such_function");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), system_library + " has no reelwarden_no_such_function");
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorThatNamesIt) {
    const std::string name = SharedLibrary::file_name("reelwarden_no_such_library", 1);
    const auto library = SharedLibrary::load(name);
    ASSERT_FALSE(library);
    EXPECT_NE(library.error().find(name), std::string::npos) << library.error();
}

#ifndef _WIN32
struct SystemLibrary {
    std::string file;
    const char* symbol;
};

// The first two of these system libraries that this process has not loaded: which one it has depends on
// the build (a sanitizer's runtime brings some).
std::vector<SystemLibrary> two_not_loaded() {
    const std::vector<SystemLibrary> candidates{{"libbz2.so.1.0", "BZ2_bzlibVersion"},
                                                {"liblz4.so.1", "LZ4_versionNumber"},
                                                {"libzstd.so.1", "ZSTD_versionNumber"},
                                                {"libexpat.so.1", "XML_ExpatVersion"},
                                                {"libgmp.so.10", "__gmpz_init"}};
    std::vector<SystemLibrary> found;
    for (const SystemLibrary& candidate : candidates) {
        if (found.size() == 2) break;
        if (dlopen(candidate.file.c_str(), RTLD_LAZY | RTLD_NOLOAD)) continue;  // loaded already
        if (void* probe = dlopen(candidate.file.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            dlclose(probe);  // on the system, and unloaded again
            found.push_back(candidate);
        }
    }
    return found;
}

// Loaded as linked, a library's symbols are the program's to find, as a linked library's are; loaded
// alone, they stay its own.
TEST(SharedLibrary, ALibraryLoadedAsLinkedLendsItsSymbolsToTheProgram) {
    const std::vector<SystemLibrary> libraries = two_not_loaded();
    if (libraries.size() < 2) GTEST_SKIP() << "fewer than two of the system libraries this test loads are here";
    const SystemLibrary &linked_one = libraries[0], &alone_one = libraries[1];
    ASSERT_EQ(dlsym(RTLD_DEFAULT, linked_one.symbol), nullptr);
    ASSERT_EQ(dlsym(RTLD_DEFAULT, alone_one.symbol), nullptr);
    const auto linked = SharedLibrary::load_as_linked(linked_one.file);
    ASSERT_TRUE(linked) << linked.error();
    const auto alone = SharedLibrary::load(alone_one.file);
    ASSERT_TRUE(alone) << alone.error();
    EXPECT_NE(dlsym(RTLD_DEFAULT, linked_one.symbol), nullptr) << linked_one.file;
    EXPECT_NE(linked->symbol(linked_one.symbol), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, alone_one.symbol), nullptr) << alone_one.file;
    EXPECT_NE(alone->symbol(alone_one.symbol), nullptr);
}
#endif

}  // namespace
}  // namespace reelwarden::platform
