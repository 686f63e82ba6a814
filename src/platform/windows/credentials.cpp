#include "platform/credentials.h"

#include <windows.h>
#include <wincred.h>

#include "platform/windows/win32.h"

namespace reelwarden::platform {
namespace {

// One generic credential per (service, user), named "<service>:<user>" so the Credential Manager lists
// the program's entries together; the user name is kept as the credential's own user name too.
std::wstring target_name(std::string_view service, std::string_view user) {
    return win32::utf16(service) + L":" + win32::utf16(user);
}

}  // namespace

const std::string_view credential_store_name = "Windows Credential Manager";

std::expected<std::string, CredentialError> read_credential(std::string_view service, std::string_view user) {
    PCREDENTIALW found = nullptr;
    if (!CredReadW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0, &found)) {
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_FOUND)
            return std::unexpected(CredentialError{.no_entry = true, .message = "no such entry"});
        return std::unexpected(CredentialError{.message = win32::error_text(error)});
    }
    // The secret's UTF-8 bytes, stored as they are.
    std::string secret(reinterpret_cast<const char*>(found->CredentialBlob), found->CredentialBlobSize);
    SecureZeroMemory(found->CredentialBlob, found->CredentialBlobSize);
    CredFree(found);
    return secret;
}

std::expected<void, std::string> write_credential(std::string_view service, std::string_view user,
                                                  std::string_view secret) {
    std::wstring target = target_name(service, user);
    std::wstring user_name = win32::utf16(user);
    std::string blob(secret);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user_name.data();
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;  // this user on this computer; it does not roam
    const bool written = CredWriteW(&credential, 0);
    const DWORD error = GetLastError();
    SecureZeroMemory(blob.data(), blob.size());
    if (!written) return std::unexpected(win32::error_text(error));
    return {};
}

std::expected<void, std::string> delete_credential(std::string_view service, std::string_view user) {
    if (!CredDeleteW(target_name(service, user).c_str(), CRED_TYPE_GENERIC, 0))
        return std::unexpected(win32::error_text(GetLastError()));
    return {};
}

}  // namespace reelwarden::platform
