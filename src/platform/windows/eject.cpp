#include "platform/eject.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/utf8_path.h"
#include "platform/run_program.h"

namespace reelwarden::platform {
namespace {

// The drive letter and colon the root begins with ("E:"); none for a root without one (a share, "\\?\E:\").
std::optional<std::string> drive_of(const std::filesystem::path& root) {
    const std::wstring& text = root.native();
    if (text.size() < 2 || text[1] != L':') return std::nullopt;
    const wchar_t letter = text[0];
    if (!base::ascii::is_letter(letter)) return std::nullopt;
    return std::string{static_cast<char>(letter), ':'};
}

}  // namespace

// The shell's own "Eject" on the drive's item in the computer's drive folder (17), as the file manager offers
// it: it stops a USB disk as safe removal does, where a dismount leaves it for the next poll to mount again.
// Only the drive letter and colon go into the script, so no other text of a path can become a command.
std::expected<void, EjectError> unmount_volume(const MountedVolume&, const std::filesystem::path& named_root) {
    const auto drive = drive_of(named_root);
    if (!drive)
        return std::unexpected(EjectError{EjectError::Kind::not_started, fmt::format("{} has no drive letter to eject",
                                                                                     base::display_path(named_root))});
    const std::string script = fmt::format(
        "(New-Object -ComObject Shell.Application).Namespace(17).ParseName('{}').InvokeVerb('Eject')", *drive);
    // Started without a console window, as every child is.
    const auto ran = run_program({"powershell", "-NoProfile", "-NonInteractive", "-Command", script});
    if (!ran) return std::unexpected(EjectError{EjectError::Kind::not_started, ran.error()});
    if (ran->exit_code != 0) return std::unexpected(EjectError{EjectError::Kind::refused, tool_message(*ran)});
    return {};
}

}  // namespace reelwarden::platform
