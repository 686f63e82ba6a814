#include "platform/eject.h"

#include <windows.h>
#include <winioctl.h>

#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

bool control(HANDLE device, DWORD code, void* input = nullptr, DWORD input_size = 0) {
    DWORD returned = 0;
    return DeviceIoControl(device, code, input, input_size, nullptr, 0, &returned, nullptr);
}

}  // namespace

// Locks the volume (which fails while a file on it is open), dismounts it, lets the medium go and ejects it.
std::expected<void, EjectError> unmount_volume(const MountedVolume& volume) {
    const std::wstring device = win32::utf16(volume.device);
    HANDLE handle = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::unexpected(EjectError{EjectError::Kind::not_started, win32::error_text(GetLastError())});
    std::expected<void, EjectError> result;
    if (!control(handle, FSCTL_LOCK_VOLUME) || !control(handle, FSCTL_DISMOUNT_VOLUME)) {
        result = std::unexpected(EjectError{EjectError::Kind::refused, win32::error_text(GetLastError())});
    } else {
        PREVENT_MEDIA_REMOVAL allow{.PreventMediaRemoval = FALSE};
        control(handle, IOCTL_STORAGE_MEDIA_REMOVAL, &allow, sizeof allow);
        // A fixed disk on USB has no medium to eject; dismounted, it is safe to pull.
        control(handle, IOCTL_STORAGE_EJECT_MEDIA);
    }
    CloseHandle(handle);
    return result;
}

}  // namespace reelwarden::platform
