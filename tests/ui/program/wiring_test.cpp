// The program's windows and controllers built by the builder start-up calls, on an offscreen display:
// every request a window's state can make has its handler.
#include "ui/program/program.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/log_capture.h"
#include "support/test_support.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/uploads/uploads_panel_state.h"

namespace reelwarden::ui::program {
namespace {

namespace fs = std::filesystem;

// The window states of the run, each as the window that shows it reads it, and the About controller's
// requests of the windows.
std::vector<const HandlerSlots*> window_states(Program& program) {
    WindowHost& main = program.browser_window;
    ingest::IngestUi& ingest = *program.ingest->ui;
    return {&main.global<browser::BrowserState>().handler_slots(),
            &main.global<browser::BrowserWindowState>().handler_slots(),
            &main.global<uploads::UploadsPanelState>().handler_slots(),
            &main.global<browser::CellPlaybackState>().handler_slots(),
            &program.browser->loupe().loupe_window().handler_slots(),
            &ingest.window().handler_slots(),
            &ingest.dialog().handler_slots(),
            &ingest.transfer_window().handler_slots(),
            &program.preferences->host->global<ui::preferences::PreferencesWindowState>().handler_slots(),
            &program.about->about_window().handler_slots(),
            &program.about->licences_window().handler_slots(),
            &program.about->controller().hooks().handler_slots()};
}

class Wiring : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "config");
        settings->cache.location = settings::StoredPath(dir / "cache");
    }
    testing::TempDir dir;
    testing::EnvGuard config{"REELWARDEN_CONFIG_DIR", (dir / "config").string()};
    std::shared_ptr<settings::Settings> settings = std::make_shared<settings::Settings>();
};

TEST_F(Wiring, NoWindowAsksBeforeItsHandlersAreInstalled) {
    const testing::LogCapture log("reelwarden::ui");
    const auto built = build_program(settings, dir / "config" / "settings.json", std::nullopt);
    ASSERT_TRUE(built) << built.error();
    testing::process_until([] { return false; }, 300);
    std::vector<std::string> unanswered;
    for (const std::string& line : log.lines())
        if (line.find("is not connected") != std::string::npos) unanswered.push_back(line);
    EXPECT_EQ(unanswered, std::vector<std::string>{});
}

TEST_F(Wiring, StartUpGivesEveryRequestOfEveryWindowItsHandler) {
    const auto built = build_program(settings, dir / "config" / "settings.json", std::nullopt);
    ASSERT_TRUE(built) << built.error();
    Program& program = **built;

    // Handlers that a controller sets only while what they act on exists, each with its reason.
    const std::map<std::string, std::string> set_later = {};

    const std::vector<const HandlerSlots*> states = window_states(program);
    std::vector<std::string> unset;
    for (const HandlerSlots* state : states)
        for (const HandlerSlotBase* slot : state->members()) {
            const std::string name = std::string(state->state()) + "." + slot->name();
            if (!slot->is_set() && !set_later.contains(name)) unset.push_back(name);
        }
    EXPECT_EQ(unset, std::vector<std::string>{}) << "requests that nothing answers in the program";

    // Every state that something wired is one of those checked above: a window added to the program
    // comes into this test.
    const std::set<const HandlerSlots*> checked(states.begin(), states.end());
    for (const HandlerSlots* state : HandlerSlots::alive()) {
        if (checked.contains(state)) continue;
        for (const HandlerSlotBase* slot : state->members())
            EXPECT_FALSE(slot->is_set()) << state->state() << "." << slot->name()
                                         << " is answered in a window state this test does not check";
    }
}

// Start-up builds the main window alone; each other window is built by the request that first shows it,
// with its handlers already there, and the next request shows the same window.
TEST_F(Wiring, EachOtherWindowIsBuiltWhenFirstShown) {
    const testing::LogCapture log("reelwarden::ui");
    const auto built = build_program(settings, dir / "config" / "settings.json", std::nullopt);
    ASSERT_TRUE(built) << built.error();
    Program& program = **built;
    const auto windows = [] {
        const QWindowList list = QGuiApplication::topLevelWindows();
        return std::set<QWindow*>(list.begin(), list.end());
    };
    EXPECT_EQ(windows(), std::set<QWindow*>{program.browser_window_handle});

    browser::BrowserWindowState& main = program.browser_window.global<ui::browser::BrowserWindowState>();
    ingest::IngestUi& ingest = *program.ingest->ui;
    const std::vector<std::pair<std::string, std::function<void()>>> openers = {
        {"Ingest window", [&] { main.ingest(); }},
        {"metadata template dialog", [&] { ingest.options().show_metadata_template_dialog(); }},
        {"transfer window", [&] { ingest.transfer().on_show(); }},
        {"Preferences", [&] { main.open_preferences(2); }},
        {"About window", [&] { main.show_about(); }},
        {"Licences window", [&] { program.about->about_window().show_licences(); }},
        {"loupe", [&] { program.browser->loupe().show_loupe_window(); }},
    };
    for (const auto& [what, open] : openers) {
        const std::set<QWindow*> before = windows();
        open();
        testing::process_until([] { return false; }, 50);
        std::vector<QWindow*> made;
        for (QWindow* window : windows())
            if (!before.contains(window)) made.push_back(window);
        ASSERT_EQ(made.size(), 1u) << what;
        EXPECT_TRUE(made[0]->isVisible()) << what;
        made[0]->hide();
        open();
        EXPECT_EQ(windows().size(), before.size() + 1) << what << " made again";
        EXPECT_TRUE(made[0]->isVisible()) << what;
    }
    std::vector<std::string> unanswered;
    for (const std::string& line : log.lines())
        if (line.find("is not connected") != std::string::npos) unanswered.push_back(line);
    EXPECT_EQ(unanswered, std::vector<std::string>{});
}

}  // namespace
}  // namespace reelwarden::ui::program

REELWARDEN_GUI_TEST_MAIN()
