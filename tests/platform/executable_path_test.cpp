#include "platform/executable_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace reelwarden::platform {
namespace {

int here() { return 1; }

// Code of the program itself lies in the program's file.
TEST(ModulePath, CodeOfTheProgramIsInItsFile) {
    const auto program = executable_path();
    ASSERT_TRUE(program);
    const auto module = module_path_of(reinterpret_cast<const void*>(&here));
    ASSERT_TRUE(module);
    EXPECT_TRUE(std::filesystem::equivalent(*module, *program)) << *module << " is not " << *program;
}

#ifndef _WIN32
// A bare name is found where starting it would find it: the first folder of PATH that holds it as an
// executable file; a file without execute permission, a folder or a name with a folder is not.
TEST(SearchPath, FindsTheFirstExecutableOfTheName) {
    testing::TempDir dir;
    testing::write_file(dir / "a/tool", "");
    testing::write_file(dir / "b/tool", "#!/bin/sh\n");
    testing::write_file(dir / "c/tool", "#!/bin/sh\n");
    std::filesystem::create_directories(dir / "a/folder-tool");
    ::chmod((dir / "b/tool").c_str(), 0755);
    ::chmod((dir / "c/tool").c_str(), 0755);
    const char* before = std::getenv("PATH");
    const std::string saved = before ? before : "";
    const std::string search = (dir / "a").string() + ":" + (dir / "b").string() + ":" + (dir / "c").string();
    ::setenv("PATH", search.c_str(), 1);
    EXPECT_EQ(find_on_search_path("tool"), dir / "b/tool");
    EXPECT_EQ(find_on_search_path("folder-tool"), std::nullopt);
    EXPECT_EQ(find_on_search_path("missing"), std::nullopt);
    EXPECT_EQ(find_on_search_path("b/tool"), std::nullopt);
    ::setenv("PATH", saved.c_str(), 1);
}
#endif

}  // namespace
}  // namespace reelwarden::platform
