// Ejecting on Windows, under Wine: a removable drive made through Wine's mount manager, and a stand-in for
// PowerShell first on the search path that records what it was asked, answers as it is told, and makes the
// drive go when the test wants the shell's Eject to succeed.
#include "volumes/volumes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/eject.h"
#include "platform/volumes.h"
#include "support/recorded_arguments.h"
#include "support/test_support.h"
#include "support/wine_drive.h"

namespace reelwarden::volumes {
namespace {

using testing::EnvGuard;
using testing::split_at_zero;

bool listed(const std::wstring& root) {
    for (const platform::MountedVolume& volume : platform::mounted_volumes())
        if (volume.root.native() == root) return true;
    return false;
}

std::string script_for(const std::string& drive) {
    return "(New-Object -ComObject Shell.Application).Namespace(17).ParseName('" + drive + "').InvokeVerb('Eject')";
}

class WindowsEject : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::running_under_wine()) GTEST_SKIP() << "the drive that can go is made by Wine's mount manager";
        if (!drive.made()) GTEST_SKIP() << "Wine's mount manager gave no free drive letter";
        ASSERT_TRUE(listed(drive.root()));
    }

    // What the stand-in was started with; none when nothing started it.
    std::optional<std::vector<std::string>> asked() const {
        if (!std::filesystem::exists(record)) return std::nullopt;
        return split_at_zero(testing::read_file(record));
    }
    std::string root_text(bool lower = false) const {
        const wchar_t letter = lower ? static_cast<wchar_t>(drive.letter() - L'A' + L'a') : drive.letter();
        return std::string{static_cast<char>(letter), ':', '\\'};
    }

    testing::TempDir dir;
    testing::WineDrive drive{dir / "drive"};
    const std::filesystem::path record = dir / "asked";
    // The stand-in comes first on the search path.
    const char* system_path = std::getenv("PATH");
    EnvGuard path{"PATH", base::utf8_path(base::path_from_utf8(POWERSHELL_STAND_IN_FOLDER).make_preferred()) + ";" +
                              (system_path ? system_path : "")};
    EnvGuard recording{"REELWARDEN_POWERSHELL_RECORD", base::utf8_path(record)};
};

// "e:\" while E:\ is listed: the argument's own two characters name the drive to the shell, and the eject
// succeeds once the drive has gone.
TEST_F(WindowsEject, TheScriptNamesTheDriveAsGivenAndSucceedsOnceTheRootIsGone) {
    const EnvGuard ejects("REELWARDEN_POWERSHELL_EJECTS", "1");
    const auto ejected = eject_volume(base::path_from_utf8(root_text(true)));
    ASSERT_TRUE(ejected) << ejected.error();
    const std::string drive_text = root_text(true).substr(0, 2);
    EXPECT_EQ(asked(), (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-Command", script_for(drive_text)}));
    EXPECT_FALSE(listed(drive.root()));
}

TEST_F(WindowsEject, AFailingExitCodeGivesWhatPowerShellSaid) {
    struct Case {
        const char* name;
        std::optional<std::string> output, errors;
        std::string exit, text;
    };
    const Case cases[] = {
        {"errors win over output", "some output", "\r\n  Access is denied.\r\n", "1",
         "eject failed: Access is denied."},
        {"only output", "\t The drive is busy. \r\n", std::nullopt, "1", "eject failed: The drive is busy."},
        {"nothing said", std::nullopt, std::nullopt, "5", "eject failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(record);
        const EnvGuard output("REELWARDEN_POWERSHELL_OUTPUT", c.output);
        const EnvGuard errors("REELWARDEN_POWERSHELL_ERRORS", c.errors);
        const EnvGuard exit("REELWARDEN_POWERSHELL_EXIT", c.exit);
        const auto ejected = eject_volume(base::path_from_utf8(root_text()));
        ASSERT_FALSE(ejected);
        EXPECT_EQ(ejected.error(), c.text);
        EXPECT_TRUE(asked().has_value());
        EXPECT_TRUE(listed(drive.root()));
    }
}

// PowerShell ran the verb, but a file open on the drive keeps it: after 5 seconds of asking, the eject fails.
TEST_F(WindowsEject, ARootThatStaysIsStillMountedAfterFiveSeconds) {
    const auto started = std::chrono::steady_clock::now();
    const auto ejected = eject_volume(base::path_from_utf8(root_text() + "\\"));
    ASSERT_FALSE(ejected);
    EXPECT_EQ(ejected.error(), root_text() + "\\ is still mounted (in use?)");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(asked().has_value());
    EXPECT_TRUE(listed(drive.root()));
}

// Nothing is started for what is not a listed volume's root, nor for a root without a drive letter.
TEST_F(WindowsEject, WhatIsNoListedRootStartsNothing) {
    wchar_t windows[MAX_PATH + 1] = {};
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH + 1), 0u);
    const std::string system_drive = base::utf8_path(std::wstring(windows).substr(0, 3));
    for (const std::string& root :
         {root_text().substr(0, 2), system_drive, root_text() + "DCIM", "\\\\?\\" + root_text()}) {
        SCOPED_TRACE(root);
        const auto ejected = eject_volume(base::path_from_utf8(root));
        ASSERT_FALSE(ejected);
        EXPECT_EQ(ejected.error(), root + " is not an ejectable volume");
    }
    const platform::MountedVolume share{.root = L"\\\\server\\share\\", .device = "\\\\server\\share"};
    const auto refused = platform::unmount_volume(share, share.root);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, platform::EjectError::Kind::not_started);
    EXPECT_EQ(refused.error().message, "\\\\server\\share\\ has no drive letter to eject");
    EXPECT_FALSE(asked());
    EXPECT_TRUE(listed(drive.root()));
}

// Without PowerShell on the search path the system's reason it could not start is the text, as it is.
TEST_F(WindowsEject, WithoutPowerShellTheStartErrorIsTheText) {
    const EnvGuard nowhere("PATH", base::utf8_path(dir.path()));
    const auto ejected = eject_volume(base::path_from_utf8(root_text()));
    ASSERT_FALSE(ejected);
    EXPECT_NE(ejected.error().find("(os error 2)"), std::string::npos) << ejected.error();
    EXPECT_FALSE(ejected.error().starts_with("eject failed")) << ejected.error();
    EXPECT_FALSE(asked());
}

}  // namespace
}  // namespace reelwarden::volumes
