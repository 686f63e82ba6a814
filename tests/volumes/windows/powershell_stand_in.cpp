// Stands in for PowerShell, found as "powershell" on the search path: writes its arguments (UTF-8, each
// followed by a zero byte) to the file REELWARDEN_POWERSHELL_RECORD names, prints REELWARDEN_POWERSHELL_OUTPUT
// and REELWARDEN_POWERSHELL_ERRORS, and ends with the status REELWARDEN_POWERSHELL_EXIT (0 without it). With
// REELWARDEN_POWERSHELL_EJECTS set, the drive its script names in "ParseName('X:')" goes, as Windows' Eject
// makes it go.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>

#include "support/wine_drive.h"

namespace {

std::wstring variable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

std::string utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (const std::wstring record = variable(L"REELWARDEN_POWERSHELL_RECORD"); !record.empty()) {
        if (FILE* file = _wfopen(record.c_str(), L"wb")) {
            for (int i = 1; i < count; ++i) {
                const std::string word = utf8(arguments[i]);
                std::fwrite(word.c_str(), 1, word.size() + 1, file);  // with its zero byte
            }
            std::fclose(file);
        }
    }
    const std::string output = utf8(variable(L"REELWARDEN_POWERSHELL_OUTPUT"));
    const std::string errors = utf8(variable(L"REELWARDEN_POWERSHELL_ERRORS"));
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fwrite(errors.data(), 1, errors.size(), stderr);
    if (!variable(L"REELWARDEN_POWERSHELL_EJECTS").empty() && count > 1) {
        const std::wstring script = arguments[count - 1];
        const std::size_t at = script.find(L"ParseName('");
        if (at != std::wstring::npos && at + 13 <= script.size() && script[at + 12] == L':')
            reelwarden::testing::map_wine_drive(script[at + 11], std::nullopt);
    }
    return _wtoi(variable(L"REELWARDEN_POWERSHELL_EXIT").c_str());
}
