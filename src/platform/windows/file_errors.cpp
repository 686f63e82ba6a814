#include "platform/windows/file_errors.h"

#include <cerrno>

#include "platform/windows/win32.h"

namespace reelwarden::platform {

FileError file_error_from_win32(DWORD code) {
    FileErrorKind kind = FileErrorKind::other;
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: kind = FileErrorKind::storage_full; break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: kind = FileErrorKind::already_exists; break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: kind = FileErrorKind::not_found; break;
        case ERROR_IO_DEVICE:
        case ERROR_WRITE_PROTECT:
        case ERROR_NOT_READY: kind = FileErrorKind::device_failed; break;
        // The drive or the share no longer answers. (A path not found on a share that went away is told by the
        // share's own absence: the same error names a missing folder.)
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_NETNAME_DELETED:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETWORK_UNREACHABLE: kind = FileErrorKind::drive_gone; break;
        case ERROR_DIRECTORY: kind = FileErrorKind::not_a_folder; break;
        default: break;
    }
    return {kind, win32::error_text(code)};
}

int errno_from_win32(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        default: return EIO;
    }
}

}  // namespace reelwarden::platform
