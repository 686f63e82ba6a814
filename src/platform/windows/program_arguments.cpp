#include "platform/program_arguments.h"

#include "platform/windows/win32.h"

#include <shellapi.h>  // after windows.h, which it needs

namespace reelwarden::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return std::vector<std::string>(argv, argv + argc);  // out of memory: the narrow reading
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(win32::utf8(words[i]));
    LocalFree(words);
    return arguments;
}

}  // namespace reelwarden::platform
