#include "platform/windows/command_line.h"

namespace reelwarden::platform::win32 {

std::wstring quote_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each stands for two, and the quote needs its own.
        const std::size_t repeat = c == L'"' ? backslashes * 2 + 1 : backslashes;
        quoted.append(repeat, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, L'\\');  // the closing quote follows them
    quoted += L'"';
    return quoted;
}

std::wstring command_line(const std::vector<std::wstring>& words) {
    std::wstring line;
    for (const std::wstring& word : words) {
        if (!line.empty()) line += L' ';
        line += quote_argument(word);
    }
    return line;
}

}  // namespace reelwarden::platform::win32
