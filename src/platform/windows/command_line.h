#pragma once
// The command line of a new Windows process: the program receives one string and its C runtime splits it.
#include <string>
#include <string_view>
#include <vector>

namespace reelwarden::platform::win32 {

// One argument as the C runtime reads it back unchanged: quoted when it holds a space, a tab or a quote, or
// is empty; backslashes before a quote, and before the closing quote, doubled; quotes escaped.
std::wstring quote_argument(std::wstring_view argument);

// The program and its arguments, each quoted as needed and separated by one space.
std::wstring command_line(const std::vector<std::wstring>& words);

}  // namespace reelwarden::platform::win32
