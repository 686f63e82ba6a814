// The real Preferences window with its real controller on an X server of the test's own, over a
// temporary config folder: OK stores what the pages hold, Cancel drops it; the other five pages
// store theirs, an export comes back through an import, and an account's key goes to a private
// keyring and is checked against a local bucket. With REELWARDEN_SHOTS naming a folder, the eight
// pages and the account editor with an error line are photographed light and dark. On a screen too
// small for it, under a window manager, the window fits the screen with its footer.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <gtest/gtest.h>

#include <QQuickItem>

#include <cstdlib>
#include <memory>

#include "support/event_loop.h"
#include "support/icc_fixture.h"
#include "support/keyring_session.h"
#include "support/stub_bucket.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "support/window_manager.h"
#include "ui/preferences/account_state_enum.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/preferences/prefs_setup.h"
#include "ui/style_palette.h"

namespace reelwarden::ui::preferences {
namespace {

using testing::process_until;
using testing::read_file;

// An unset variable and an empty one both give null, which callers take as "no pictures wanted".
const char* shots_folder() {
    const char* folder = std::getenv("REELWARDEN_SHOTS");
    return folder && *folder ? folder : nullptr;
}

// The condition never holds, so this simply processes events for 300 ms and lets the last changes
// be drawn before the grab. Call it only when shots_folder() is not null, since the path is built
// from it.
void photograph(QQuickWindow& window, const char* what, const char* scheme) {
    process_until([] { return false; }, 300);
    window.grabWindow().save(QString("%1/preferences-%2-%3.png").arg(shots_folder(), what, scheme));
}

void photograph_pages(QQuickWindow& window, PreferencesWindowState& state, StylePalette& palette) {
    if (!shots_folder()) return;
    // File names in page order: the loop below uses a page's index to pick its name, so a new page
    // needs an entry here and a higher loop limit.
    const char* pages[] = {"general", "templates", "transfers", "cloud", "metadata", "contact-sheet", "files", "color"};
    for (const auto& [scheme, name] : {std::pair{2, "light"}, std::pair{1, "dark"}}) {
        palette.set_color_scheme(scheme);
        for (int page = 0; page < 8; ++page) {
            state.set_selected_page(page);
            photograph(window, pages[page], name);
        }
        // A Cloudflare R2 account saved with its address still holding "<account id>".
        state.set_selected_page(3);
        // The provider is chosen before the account is added, so that the editor starts from that
        // provider's address. The address is left untouched and the other fields are filled, which
        // makes the address the one thing the save can complain about.
        state.provider_selected(3);
        state.add_account();
        state.set_account_bucket("footage");
        state.set_account_key_id("9a1f");
        state.set_account_secret("secret");
        state.account_saved();
        photograph(window, "account-editor-error", name);
        // Closing the editor lets the second scheme start again from the plain pages.
        state.set_account_editor_open(false);
    }
    // The calling test goes on with the same state, so the first provider is chosen again.
    state.provider_selected(0);
}

// The first item called `name` in the window's scene (loaded items hang in the item tree only).
QQuickItem* item_named(QQuickItem* item, const QString& name) {
    // Searches depth first, the item before its children, and returns null when no name matches. A
    // repeated name gives the first in child order.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = item_named(child, name)) return found;
    return nullptr;
}
QQuickItem* item_named(QQuickWindow& window, const char* name) {
    return item_named(window.contentItem(), QString::fromUtf8(name));
}

// The window and its controller as start-up makes them, over `settings` stored at `settings_path`.
struct RealPreferences {
    RealPreferences(std::shared_ptr<settings::Settings> settings, std::filesystem::path settings_path)
        : made(preferences_setup({std::move(settings), std::move(settings_path), nullptr, {}, nullptr, {}},
                                 appearance)) {}
    // Members are built in declaration order, and the setup call for the window takes these
    // targets, so they must stand first.
    shell::AppearanceTargets appearance;
    PreferencesWindow made;
};

TEST(PreferencesWindowOnX, OkStoresThePagesAndCancelDropsThem) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    // Each test here searches its own range of ten display numbers, so tests running side by side
    // do not compete for one.
    testing::VirtualDisplay display(200, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :200 to :209";
    // Qt reads the platform and the display when the application object is made, so the guards
    // have to come before it. They also outlive it, being declared earlier.
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    // No session bus is needed: without this, the bus library would start one on the display, left running.
    testing::EnvGuard no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    int argc = 1;
    char program[] = "reelwarden-test";
    char* argv[] = {program, nullptr};
    // Held by pointer so that it can be destroyed by hand. The block below ends first and takes
    // the window with it, then the application goes, and the display is stopped last.
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    {
        testing::TempDir config;
        const auto settings_path = config / "settings.json";
        const auto settings = std::make_shared<settings::Settings>();
        RealPreferences real(settings, settings_path);
        PreferencesWindow& made = real.made;
        const auto window = made.host->window();
        ASSERT_TRUE(window) << window.error();
        PreferencesWindowState& state = made.host->global<ui::preferences::PreferencesWindowState>();

        made.prefs->show(0);
        // Showing a window on X is asynchronous; it can be grabbed once the server has exposed it.
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        photograph_pages(**window, state, made.host->global<StylePalette>());
        // The photographs leave the state on another page, so the page is chosen anew.
        state.set_selected_page(0);
        // This choice is numbered apart from the palette's scheme: 2 is stored as Dark here, while
        // photograph_pages passes 2 for light.
        state.set_appearance(2);
        // The test plays the part of a control: it sets the value on the state, then reports the
        // edit, which is how the controller learns of it.
        state.setting_edited();
        state.set_selected_page(2);
        state.set_move_same_volume(true);
        state.setting_edited();
        EXPECT_TRUE(state.settings_changed());
        state.ok();
        EXPECT_TRUE(process_until([&] { return !(*window)->isVisible(); }));
        // After OK the pages and the stored settings agree again, so nothing may be left marked as
        // changed.
        EXPECT_FALSE(state.settings_changed());
        const std::string stored = read_file(settings_path);
        EXPECT_NE(stored.find("\"appearance\": \"Dark\""), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"move_same_volume\": true"), std::string::npos) << stored;

        made.prefs->show(0);
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        state.set_remember_dests(!state.remember_dests());
        state.setting_edited();
        state.cancel();
        EXPECT_TRUE(process_until([&] { return !(*window)->isVisible(); }));
        // The whole file is compared, so a cancelled edit may not even cause a rewrite with
        // different content.
        EXPECT_EQ(read_file(settings_path), stored);
        // Showing the window again refills the state from the settings. A cancelled edit that had
        // slipped into them would appear here, while the appearance stored before must still be
        // there.
        made.prefs->show(-1);
        EXPECT_EQ(state.remember_dests(), settings->preferences.remember_dests);
        EXPECT_EQ(state.appearance(), 2);
        EXPECT_FALSE(state.settings_changed());
        state.cancel();
    }
    application.reset();  // before the X server goes
}

TEST(PreferencesWindowOnX, TheOtherPagesStoreAndTheAccountsKeyGoesToTheKeyring) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    testing::KeyringSession keyring;  // before the display: it clears DISPLAY for its daemons
    if (!testing::KeyringSession::available() || !keyring.ready()) GTEST_SKIP() << "no private keyring can be started";
    testing::VirtualDisplay display(390, 10);
    if (!display.running()) GTEST_SKIP() << "no free display among :390 to :399";
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    testing::TempDir data;  // one installed colour profile, and no system-wide ones
    testing::EnvGuard data_home("XDG_DATA_HOME", data.path().string());
    // This folder is not created, so the search for system profiles finds nothing and the list
    // does not depend on the machine.
    testing::EnvGuard data_dirs("XDG_DATA_DIRS", (data.path() / "none").string());
    testing::write_file(data.path() / "color" / "icc" / "studio.icc",
                        testing::srgb_described({{"en", "US", "Studio"}}));
    int argc = 1;
    char program[] = "reelwarden-test";
    char* argv[] = {program, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    {
        testing::TempDir config;
        const auto settings_path = config / "settings.json";
        const auto settings = std::make_shared<settings::Settings>();
        // The button for clearing recent values needs something to clear; the check on page 4
        // below depends on this entry.
        settings->recent_values["creator"] = {"Ana"};
        RealPreferences real(settings, settings_path);
        PreferencesWindow& made = real.made;
        const auto window = made.host->window();
        ASSERT_TRUE(window) << window.error();
        PreferencesWindowState& state = made.host->global<ui::preferences::PreferencesWindowState>();
        std::filesystem::path dialog_answer;
        // The real file dialog would wait for a user. This one answers at once with whatever path
        // dialog_answer holds at that moment, so set the path before the action that asks.
        made.prefs->services.file_dialog = [&](const shell::FileDialogRequest&, shell::FileDialogHandler handler) {
            handler(dialog_answer);
        };
        std::vector<shell::Confirmation> confirmations;
        // Agrees to each question and records it, so the test can count how often the user would
        // have been asked.
        made.prefs->services.confirm = [&](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
            confirmations.push_back(confirmation);
            handler(true);
        };

        // Edits on five pages are gathered before a single OK, which shows that changing the page
        // does not drop what the earlier ones hold.
        made.prefs->show(3);
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        state.set_include_xmp(false);
        state.setting_edited();
        state.set_selected_page(4);
        ASSERT_TRUE(state.has_recent_values());
        // Clearing is an action of its own, and no setting_edited follows it.
        state.clear_recent_values();
        state.set_selected_page(5);
        state.set_text_line_1("{iso} {filename}");
        state.set_cell_lines_choice(0);
        state.setting_edited();
        state.set_selected_page(6);
        // The spaces have to be trimmed before the number is read: 2048 is stored.
        state.set_cache_size_text(" 2048 ");
        state.setting_edited();
        state.set_selected_page(7);
        // The profile is looked up by name because its place depends on the entries before it, of
        // which there are at least four. A missing name gives -1, which the same check catches.
        const int studio = static_cast<int>(state.profile_names().indexOf("Studio"));
        ASSERT_GE(studio, 4) << state.profile_names().join(", ").toStdString();
        state.set_selected_profile(studio);
        state.setting_edited();
        state.ok();
        ASSERT_TRUE(process_until([&] { return !(*window)->isVisible(); }));
        // Loaded afresh from the file, so the checks cover what was written and not just the
        // settings object in memory.
        const settings::Settings stored = settings::Settings::load(settings_path);
        EXPECT_FALSE(stored.cloud.include_xmp);
        EXPECT_TRUE(stored.recent_values.empty());
        EXPECT_EQ(stored.cell_rows[0], "{iso} {filename}");
        EXPECT_EQ(stored.preferences.cell_lines, 1);
        EXPECT_EQ(stored.cache.size_mb, 2048u);
        EXPECT_EQ(stored.color.default_profile, "Studio");

        made.prefs->show(0);
        ASSERT_TRUE(process_until([&] { return (*window)->isExposed(); }));
        // Export and import both ask for a file and both get this path.
        dialog_answer = config / "exported.json";
        state.export_settings();
        const std::string exported = read_file(dialog_answer);
        ASSERT_FALSE(exported.empty());
        state.set_selected_page(6);
        // The stored size is moved away from the exported 2048, so that the import has a
        // difference to undo.
        state.set_cache_size_text("4096");
        state.setting_edited();
        state.apply();
        EXPECT_EQ(settings::Settings::load(settings_path).cache.size_mb, 4096u);
        state.import_settings();
        // Importing asks once before it replaces the settings. As the list was never cleared, this
        // also shows that no earlier step asked.
        ASSERT_EQ(confirmations.size(), 1u);
        EXPECT_EQ(read_file(settings_path), exported);
        EXPECT_EQ(state.cache_size_text(), "2048");

        testing::StubBucket bucket;
        // HEAD requests are refused with 403, as a bucket does for keys without access. The empty
        // optional leaves other requests to the stub's normal answers.
        bucket.set_fault([](const testing::StubRequest& request) -> std::optional<testing::StubReply> {
            if (request.method == "HEAD") return testing::StubReply{403, {}, ""};
            return std::nullopt;
        });
        state.set_selected_page(3);
        state.provider_selected(4);
        state.add_account();
        // The editor is loaded on demand. Its save button in the item tree tells that it is there,
        // and the fields are filled after that.
        ASSERT_TRUE(process_until([&] { return item_named(**window, "EditorSave") != nullptr; }));
        state.set_account_endpoint(QString::fromStdString(bucket.endpoint()));
        state.set_account_bucket("footage");
        state.set_account_key_id("AKIA-E2E");
        state.set_account_secret("only-in-the-keyring");
        state.account_saved();
        // The editor closes on a successful save and stays open with an error text otherwise,
        // which is why that text is the failure message.
        EXPECT_FALSE(state.account_editor_open()) << state.account_error().toStdString();
        ASSERT_EQ(settings->cloud.accounts.size(), 1u);
        const std::string id = settings->cloud.accounts[0].id;
        const std::string saved = read_file(settings_path);
        EXPECT_NE(saved.find(id), std::string::npos);
        EXPECT_NE(saved.find("AKIA-E2E"), std::string::npos);
        // The settings file holds the account's id and key id but must never hold the secret. The
        // secret is found in the keyring under the account's id.
        EXPECT_EQ(saved.find("only-in-the-keyring"), std::string::npos);
        EXPECT_EQ(keyring.lookup("Reelwarden cloud", id), "only-in-the-keyring");

        state.set_selected_account(0);
        state.connect_account(0);
        // The item is searched anew on each turn, because a row's items may be made again when its
        // status changes; a pointer kept from before could dangle.
        const auto status_shown = [&] {
            QQuickItem* status = item_named(**window, "AccountStatus");
            return status && status->property("text").toString().contains("the keys don't give access to this bucket");
        };
        // The check talks to the stub over the network while the event loop runs, so it gets ten
        // seconds, twice the usual limit in these tests.
        EXPECT_TRUE(process_until(status_shown, 10000)) << state.account_rows().rows()[0].status.toStdString();
        EXPECT_EQ(state.account_rows().rows()[0].state, account_state_enum::CheckFailed);
        // A refused check must not mark the account as connected in the settings.
        EXPECT_FALSE(settings->cloud.accounts[0].connected);
        if (shots_folder()) {
            for (const auto& [scheme, name] : {std::pair{2, "light"}, std::pair{1, "dark"}}) {
                made.host->global<ui::StylePalette>().set_color_scheme(scheme);
                photograph(**window, "cloud-refused-account", name);
            }
        }
        state.cancel();
    }
    application.reset();  // before the X server goes
}

// Scale 2 on a 1280 x 800 screen leaves 640 x 400 for a window laid out at 1040 x 780: it opens
// smaller, inside the screen with its title bar, and its footer's buttons show; the page scrolls.
TEST(PreferencesWindowOnX, OnAScreenTooSmallItFitsWithItsFooter) {
    if (!testing::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    if (!testing::have_program("openbox")) GTEST_SKIP() << "needs a window manager (Debian: openbox)";
    testing::VirtualDisplay display(410, 10, "1280x800x24");
    if (!display.running()) GTEST_SKIP() << "no free display among :410 to :419";
    const testing::TempDir home;
    // The window manager has to run before the window is shown, since it supplies the frame whose
    // size the test measures.
    const testing::WindowManager manager(display.name(), home.path());
    ASSERT_TRUE(manager.ready()) << "openbox framed no window on " << display.name();
    testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");
    testing::EnvGuard where("DISPLAY", display.name());
    // The scale factor is read when the application starts, so it too is set before that.
    testing::EnvGuard scale("QT_SCALE_FACTOR", "2");
    testing::EnvGuard no_bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    int argc = 1;
    char program[] = "reelwarden-test";
    char* argv[] = {program, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    // Qt reports geometry in scaled units, so 1280 x 800 at scale 2 is 640 x 400. The exact size
    // also shows that nothing on the screen reserves space.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(640, 400));
    {
        testing::TempDir config;
        RealPreferences real(std::make_shared<settings::Settings>(), config / "settings.json");
        const auto window = real.made.host->window();
        ASSERT_TRUE(window) << window.error();
        QQuickWindow& shown = **window;
        real.made.prefs->show(0);
        // Frame margins stay null until the window manager has put its frame around the window.
        // Measuring before that would leave out the title bar.
        ASSERT_TRUE(process_until([&] { return shown.isExposed() && !shown.frameMargins().isNull(); }, 30000))
            << "the window manager drew no frame";
        // Position and size are both tested: the frame must lie within the area, and the content
        // with its margins may not exceed it. With a title bar of 20 and a bottom edge of 4, say,
        // the content may be at most 376 high.
        const auto fits = [&] {
            return area.contains(shown.frameGeometry()) && shown.width() <= area.width() &&
                   shown.height() + shown.frameMargins().top() + shown.frameMargins().bottom() <= area.height();
        };
        EXPECT_TRUE(process_until(fits, 30000))
            << shown.frameGeometry().width() << "x" << shown.frameGeometry().height() << "+"
            << shown.frameGeometry().x() << "+" << shown.frameGeometry().y();
        for (const char* name : {"ResetToDefaults", "Cancel", "Apply", "Ok"}) {
            QQuickItem* button = item_named(shown, name);
            ASSERT_TRUE(button) << name;
            // The button's own rectangle is turned into window coordinates. Contains asks for the
            // whole of it, so a button cut off at the window's edge fails.
            const QRectF at = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            EXPECT_TRUE(QRectF(0, 0, shown.width(), shown.height()).contains(at))
                << name << " at " << at.x() << "," << at.y() << " in " << shown.width() << "x" << shown.height();
        }
        QQuickItem* page = item_named(shown, "PageScroll");
        ASSERT_TRUE(page);
        // The page is expected to accept scrolling here, since otherwise the part that does not
        // fit could not be reached.
        EXPECT_TRUE(page->property("interactive").toBool())
            << "the General page scrolls in " << page->width() << "x" << page->height();
        // Closes the window before the block destroys it and its controller.
        real.made.host->global<PreferencesWindowState>().cancel();
    }
    application.reset();  // before the X server goes
}

}  // namespace
}  // namespace reelwarden::ui::preferences
