#pragma once
// A private Secret Service: its own D-Bus session bus and an unlocked gnome-keyring in a temporary home,
// ended with the object.
// GLib names a field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "support/command_output.h"
#include "support/private_bus.h"
#include "support/test_support.h"
#include "support/tied_child.h"

namespace reelwarden::testing {

class KeyringSession {
public:
    static bool available() {
        return have_program("dbus-daemon") && have_program("gnome-keyring-daemon") && have_program("secret-tool") &&
               have_program("dbus-send");
    }

    KeyringSession()
        : home_guard_("HOME", home_.path().string()),
          data_guard_("XDG_DATA_HOME", (home_ / "data").string()),
          config_guard_("XDG_CONFIG_HOME", (home_ / "config").string()),
          runtime_guard_("XDG_RUNTIME_DIR", (home_ / "run").string()),
          display_guard_("DISPLAY", std::nullopt) {
        std::filesystem::create_directories(home_ / "run");
        std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
        bus_.emplace();
        if (!bus_->running()) return;
        bus_guard_ = std::make_unique<EnvGuard>("DBUS_SESSION_BUS_ADDRESS", bus_->address());

        int password[2];
        if (pipe2(password, O_CLOEXEC) != 0) return;
        keyring_pid_ = start_tied({.argv = {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
                                   .stdout_file = "/dev/null",
                                   .stderr_file = "/dev/null",
                                   .stdin_fd = password[0]});
        close(password[0]);
        (void)!write(password[1], keyring_password, sizeof keyring_password - 1);
        close(password[1]);
        for (int tries = 0; tries < 100 && !ready_; ++tries) {
            ready_ = capture_output(
                         "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                         "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null")
                         .find("boolean true") != std::string::npos;
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    ~KeyringSession() { stop_tied(keyring_pid_); }

    // One session for the whole test program. libsecret keeps its connection to the session bus it first
    // reached for the rest of the process, as a program has one session bus: every case of a program that
    // reads secrets more than once shares this one (each with entries of its own) instead of starting a
    // bus of its own, which later cases could no longer reach.
    static KeyringSession& shared() {
        static KeyringSession session;
        return session;
    }

    bool ready() const { return ready_; }
    const std::filesystem::path& home() const { return home_.path(); }

    // Unlocks the login collection again with the session's password, through gnome-keyring's own
    // interface for that (no prompt), so a case that locked it leaves the keyring as it found it.
    bool unlock() const {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!bus) return false;
        const auto call = [&](const char* interface, const char* method, GVariant* arguments) {
            return g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", interface,
                                               method, arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                               nullptr);
        };
        bool unlocked = false;
        if (GVariant* opened = call("org.freedesktop.Secret.Service", "OpenSession",
                                    g_variant_new("(sv)", "plain", g_variant_new_string("")))) {
            GVariant* output = nullptr;
            const gchar* session = nullptr;
            g_variant_get(opened, "(v&o)", &output, &session);
            GVariant* master = g_variant_new(
                "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, keyring_password, sizeof keyring_password - 1, 1),
                "text/plain");
            if (GVariant* done = call(
                    "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
                    g_variant_new("(o@(oayays))", "/org/freedesktop/secrets/collection/login", master))) {
                unlocked = true;
                g_variant_unref(done);
            }
            g_variant_unref(output);
            g_variant_unref(opened);
        }
        g_object_unref(bus);
        return unlocked;
    }

    // secret-tool's view of an entry, as an independent reader; none when it finds nothing.
    std::optional<std::string> lookup(const std::string& service, const std::string& user) const {
        const std::string command = "secret-tool lookup service '" + service + "' user '" + user + "'; echo \"rc=$?\"";
        const std::string out = capture_output(command);
        if (out.ends_with("rc=0\n")) return out.substr(0, out.size() - 5);
        return std::nullopt;
    }

    bool store(const std::string& service, const std::string& user, const std::string& secret) const {
        const std::string command = "printf '%s' '" + secret + "' | secret-tool store --label=test service '" +
                                    service + "' user '" + user + "'";
        return std::system(command.c_str()) == 0;
    }

private:
    static constexpr char keyring_password[] = "test";
    TempDir home_;
    EnvGuard home_guard_, data_guard_, config_guard_, runtime_guard_, display_guard_;
    std::optional<PrivateBus> bus_;
    std::unique_ptr<EnvGuard> bus_guard_;
    pid_t keyring_pid_ = -1;
    bool ready_ = false;
};

}  // namespace reelwarden::testing
