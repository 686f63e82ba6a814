#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstddef>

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
// Loaded as linked, a library's symbols are the program's to find, as a linked library's are; loaded
// alone, they stay its own. Two system libraries this test does not link, each loaded one way.
TEST(SharedLibrary, ALibraryLoadedAsLinkedLendsItsSymbolsToTheProgram) {
    const std::string linked_name = "libbz2.so.1.0", alone_name = SharedLibrary::file_name("lz4", 1);
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "BZ2_bzlibVersion"), nullptr) << linked_name << " is loaded already";
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "LZ4_versionNumber"), nullptr) << alone_name << " is loaded already";
    const auto linked = SharedLibrary::load_as_linked(linked_name);
    const auto alone = SharedLibrary::load(alone_name);
    if (!linked) GTEST_SKIP() << linked_name << " is not on this system: " << linked.error();
    if (!alone) GTEST_SKIP() << alone_name << " is not on this system: " << alone.error();
    EXPECT_NE(dlsym(RTLD_DEFAULT, "BZ2_bzlibVersion"), nullptr);
    EXPECT_NE(linked->symbol("BZ2_bzlibVersion"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "LZ4_versionNumber"), nullptr);
    EXPECT_NE(alone->symbol("LZ4_versionNumber"), nullptr);
}
#endif

}  // namespace
}  // namespace reelwarden::platform
