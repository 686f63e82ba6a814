// Stands in for a program the core starts: prints each argument as the C runtime split its command line,
// in UTF-8, each followed by a zero byte. "--exit N" ends with status N; "--wait" waits for the end of input;
// "--is-handle N" prints whether N is an open handle in this process.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

int wmain(int count, wchar_t** arguments) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (count == 3 && std::wstring(arguments[1]) == L"--exit") return _wtoi(arguments[2]);
    if (count == 2 && std::wstring(arguments[1]) == L"--wait") {
        while (std::getchar() != EOF) {}
        return 0;
    }
    if (count == 3 && std::wstring(arguments[1]) == L"--is-handle") {
        DWORD flags = 0;
        const auto handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(_wtoi64(arguments[2])));
        std::fputs(GetHandleInformation(handle, &flags) ? "open" : "closed", stdout);
        return 0;
    }
    for (int i = 1; i < count; ++i) {
        char utf8[4096];
        const int length = WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, utf8, sizeof utf8, nullptr, nullptr);
        std::fwrite(utf8, 1, length > 0 ? static_cast<std::size_t>(length) : 0, stdout);  // with its zero byte
    }
    return 0;
}
