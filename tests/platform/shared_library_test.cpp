/*
 * Checks the naming, loading and lookup of shared libraries against the C library on Linux and
 * kernel32 on Windows. The constants chosen per system let the same tests run on both: load a
 * library, fetch a string length function from it and call it. Failures come back as error values
 * whose text is checked too.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace reelwarden::platform {
namespace {

#ifdef _WIN32
const std::string system_library = "kernel32.dll";
const char* const system_function = "lstrlenA";
using LengthFunction = int(__stdcall*)(const char*);
#else
// Built by the function under test, so a wrong naming rule also makes the loading tests fail.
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
    // function returns a value or an error, hence the dereference before the call below.
    ASSERT_TRUE(length) << length.error();
    EXPECT_EQ((*length)("four"), 4);
    EXPECT_NE(library->symbol(system_function), nullptr);
    // symbol reports a missing name as null, where function gives an error with text.
    EXPECT_EQ(library->symbol("reelwarden_no_such_function"), nullptr);
}

TEST(SharedLibrary, AMissingFunctionIsAnErrorThatNamesItAndItsLibrary) {
    const auto library = SharedLibrary::load(system_library);
    ASSERT_TRUE(library) << library.error();
    const auto missing = library->function<LengthFunction>("reelwarden_no_such_function");
    ASSERT_FALSE(missing);
    // The library appears under the name it was loaded by, not under a resolved path.
    EXPECT_EQ(missing.error(), system_library + " has no reelwarden_no_such_function");
}

TEST(SharedLibrary, AMissingLibraryIsAnErrorThatNamesIt) {
    const std::string name = SharedLibrary::file_name("reelwarden_no_such_library", 1);
    const auto library = SharedLibrary::load(name);
    ASSERT_FALSE(library);
    // Only the name is looked for, as the rest of the message may differ between systems.
    EXPECT_NE(library.error().find(name), std::string::npos) << library.error();
}

}  // namespace
}  // namespace reelwarden::platform
