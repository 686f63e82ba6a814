#pragma once
// Win32 error codes as the program's own file errors.
#include <windows.h>

#include "platform/file_io.h"

namespace reelwarden::platform {

// A Win32 error code as the kinds the transfer tells apart, with the system's message.
FileError file_error_from_win32(DWORD code);

// The C library's error number closest to a Win32 error code, for the callers that compare errno values.
int errno_from_win32(DWORD code);

}  // namespace reelwarden::platform
