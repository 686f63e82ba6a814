/*
 * Fetches the ICC profile set on the root window of the default X screen, and lists the folders
 * that may hold installed colour profiles. The profile is read over a connection opened for that
 * one call: find the screen, look up the atom, read the property, and any step that fails gives
 * nullopt. The folder list is built from environment variables alone, without looking at the disk.
 */
#include "platform/display_profile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <xcb/xcb.h>

namespace reelwarden::platform {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct Free {
    void operator()(void* reply) const { std::free(reply); }
};

// Empty entries are dropped: "a::b:" gives "a" and "b". The parts are views into the given text,
// which must outlive them.
std::vector<std::string_view> split_colons(std::string_view text) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const auto colon = text.find(':');
        if (colon != 0) parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    return parts;
}

}  // namespace

std::optional<std::string> display_profile_bytes(std::size_t max_bytes) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return std::nullopt;
    int screen_number = 0;
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screen_number));
    // xcb_connect hands back an object even when it could not connect, so the error has to be
    // asked for separately; the object still needs its disconnect.
    if (!connection || xcb_connection_has_error(connection.get())) return std::nullopt;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Stops once no screens remain, so a screen number beyond the server's list ends in nullopt.
    for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return std::nullopt;
    const xcb_window_t root = screens.data->root;

    constexpr std::string_view name = "_ICC_PROFILE";
    // The 1 asks for an existing atom only: a server where nobody has used the name answers with
    // none and gains no new atom.
    std::unique_ptr<xcb_intern_atom_reply_t, Free> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, name.size(), name.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;

    // A word past the limit, so a longer property is seen as such and refused.
    const auto words = static_cast<std::uint32_t>(max_bytes / 4 + 1);
    std::unique_ptr<xcb_get_property_reply_t, Free> property(xcb_get_property_reply(
        connection.get(), xcb_get_property(connection.get(), 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    if (!property || property->format != 8 || property->bytes_after > 0) return std::nullopt;
    const int length = xcb_get_property_value_length(property.get());
    // The extra word can let a few bytes too many through: with a limit of 10, 3 words are asked
    // for, and an 11-byte property arrives whole with nothing left after it.
    if (length <= 0 || std::size_t(length) > max_bytes) return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(property.get())), std::size_t(length));
}

std::vector<std::filesystem::path> color_profile_folders() {
    std::vector<std::filesystem::path> folders;
    // Keeps the first place of a repeated folder, so the order of the list stands.
    const auto add = [&](std::filesystem::path folder) {
        for (const auto& known : folders)
            if (known == folder) return;
        folders.push_back(std::move(folder));
    };
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data_home && *data_home)
        add(std::filesystem::path(data_home) / "color" / "icc");
    else if (home && *home)
        add(std::filesystem::path(home) / ".local" / "share" / "color" / "icc");
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
    const std::string_view dirs = data_dirs && *data_dirs ? data_dirs : "/usr/local/share:/usr/share";
    for (const std::string_view dir : split_colons(dirs)) add(std::filesystem::path(dir) / "color" / "icc");
    // With XDG_DATA_DIRS unset this is already in the list and is dropped; it counts when the
    // variable names other folders.
    add("/usr/share/color/icc");
    return folders;
}

}  // namespace reelwarden::platform
