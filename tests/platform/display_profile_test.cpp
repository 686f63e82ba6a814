/*
 * Checks the reading of a display's colour profile from the X root window, within a size limit,
 * and the list of folders that hold profiles. The first case runs its own X server, points DISPLAY
 * at it and publishes a profile over a separate connection, so the code under test reads what
 * another client left there. The folder case only sets environment variables and compares paths.
 */
#include "platform/display_profile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"
#include "support/virtual_display.h"

using namespace reelwarden;
namespace rt = reelwarden::testing;

namespace {

// Publishes `profile` as the root window's _ICC_PROFILE, as a colour daemon would.
void publish_profile(const std::string& display, const std::string& profile) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The 0 lets the server create the atom if it doesn't exist yet; 12 is the length of the name.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
                                                          xcb_intern_atom(connection, 0, 12, "_ICC_PROFILE"), nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                        std::uint32_t(profile.size()), profile.data());
    std::free(atom);
    // Changing a property brings no reply. The server handles one connection's requests in order,
    // so an answer to this later one means the profile is in place before the test reads it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));  // a round trip
    xcb_disconnect(connection);
}

}  // namespace

TEST(DisplayProfile, ReadsTheRootWindowsProfile) {
    if (!rt::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    // Its own range of display numbers, from the process id, so that runs at once rarely meet.
    rt::VirtualDisplay display(200 + getpid() % 500, 5);
    if (!display.running()) GTEST_SKIP() << "Xvfb did not start";
    rt::EnvGuard guard("DISPLAY", display.name());
    EXPECT_EQ(platform::display_profile_bytes(1 << 20), std::nullopt);

    std::string profile(70'000, '\0');
    // 7 is odd, so the bytes take all 256 values before they repeat. Zero bytes are among them,
    // which would cut short a profile handled as a C string.
    for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = char(i * 7);
    publish_profile(display.name(), profile);
    // Compared whole, not printed: 70,000 bytes would flood the log.
    EXPECT_TRUE(platform::display_profile_bytes(1 << 20) == profile);
    // A limit of 69,999 gives nothing at all, not the first 69,999 bytes.
    EXPECT_EQ(platform::display_profile_bytes(profile.size() - 1), std::nullopt);  // longer than allowed
}

TEST(DisplayProfile, NoDisplayMeansNoProfile) {
    rt::EnvGuard guard("DISPLAY", std::nullopt);
    EXPECT_EQ(platform::display_profile_bytes(1 << 20), std::nullopt);
}

TEST(ColorProfileFolders, XdgFoldersThenTheSystemsOwn) {
    rt::EnvGuard data_home("XDG_DATA_HOME", "/home/me/data");
    // The empty entry between the two colons must add no folder.
    rt::EnvGuard data_dirs("XDG_DATA_DIRS", "/opt/share::/usr/share");
    EXPECT_EQ(platform::color_profile_folders(),
              (std::vector<std::filesystem::path>{"/home/me/data/color/icc", "/opt/share/color/icc",
                                                  "/usr/share/color/icc"}));
    // Without the XDG variables, .local/share under HOME and the two system folders take their
    // place.
    rt::EnvGuard no_home("XDG_DATA_HOME", std::nullopt);
    rt::EnvGuard home("HOME", "/home/me");
    rt::EnvGuard no_dirs("XDG_DATA_DIRS", std::nullopt);
    EXPECT_EQ(platform::color_profile_folders(),
              (std::vector<std::filesystem::path>{"/home/me/.local/share/color/icc", "/usr/local/share/color/icc",
                                                  "/usr/share/color/icc"}));
}
