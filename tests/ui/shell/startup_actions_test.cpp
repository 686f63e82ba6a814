/*
 * Runs the startup actions with recorders in place of the real windows and checks which are
 * called, in what order, and whether at once or from a timer. `run` does the work for both tests:
 * it fills the slots, starts a clock, makes the call, then processes events long enough for the
 * timers to fire. The first test covers how arguments and preference combine, the second what
 * happens when slots are left empty.
 */
#include "ui/shell/startup_actions.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "support/gui_application.h"

namespace reelwarden::ui::shell {
namespace {

// What one start did, split by whether the call came during run_startup_actions or after it
// returned.
struct Calls {
    std::vector<std::string> at_once;  // called before run_startup_actions returned
    std::vector<std::string> later;    // called from a timer, each at least 300 ms after the start
    bool too_early = false;
};

// Fills the slots named in `filled` (every slot when none is given) with recorders.
Calls run(const std::vector<std::string>& args, settings::StartupAction preference,
          const std::optional<std::set<std::string>>& filled = std::nullopt) {
    Calls calls;
    bool started = false;
    QElapsedTimer clock;
    // `started` flips only after run_startup_actions has returned, so it decides which list a call
    // goes into. The clock starts before that call, so a timer that fires after 250 ms sets
    // too_early.
    const auto record = [&](std::string name) {
        if (!started) return calls.at_once.push_back(std::move(name));
        if (clock.elapsed() < 300) calls.too_early = true;
        calls.later.push_back(std::move(name));
    };
    // No set at all means every slot is filled; an empty set means none is. The second test relies
    // on this difference.
    const auto fill = [&](const std::string& slot) { return !filled || filled->contains(slot); };
    StartupActions actions;
    if (fill("about")) actions.show_about = [&] { record("about"); };
    if (fill("open"))
        actions.open_folder = [&](const std::filesystem::path& folder) { record("open " + folder.string()); };
    if (fill("ingest")) actions.show_ingest = [&] { record("ingest"); };
    if (fill("open folder dialog")) actions.open_folder_dialog = [&] { record("open folder dialog"); };
    if (fill("restore session")) actions.restore_session = [&] { record("restore session"); };
    clock.start();
    run_startup_actions(app::cmdline::decide_startup(args), preference, actions);
    started = true;
    // The condition never holds, so this waits out its full time, twice the minimum delay of 300.
    // It must come before the return, because the recorders refer to locals of this function.
    testing::process_until([] { return false; }, 600);
    return calls;
}

using V = std::vector<std::string>;

TEST(StartupActions, CommandLineFirstThenThePreference) {
    testing::gui_application();
    using S = settings::StartupAction;
    struct Case {
        std::vector<std::string> args;
        settings::StartupAction preference;
        V at_once;
        V later;
    };
    // An --open with a folder or an --ingest replaces the preference, while --about leaves it to
    // run as well. An --open with nothing after it is ignored, so the session is restored. In the
    // last case "--ingest" counts twice, as the folder to open and as the ingest flag. Opening a
    // folder and restoring a session happen at once, the rest later.
    const Case cases[] = {
        {{"reelwarden"}, S::Nothing, {}, {}},
        {{"reelwarden"}, S::OpenFolder, {}, {"open folder dialog"}},
        {{"reelwarden"}, S::Ingest, {}, {"ingest"}},
        {{"reelwarden"}, S::RestoreSession, {"restore session"}, {}},
        {{"reelwarden", "--about"}, S::Ingest, {}, {"about", "ingest"}},
        {{"reelwarden", "--open", "/media/A001"}, S::RestoreSession, {"open /media/A001"}, {}},
        {{"reelwarden", "--open", "/media/A001", "--ingest"}, S::OpenFolder, {"open /media/A001"}, {"ingest"}},
        {{"reelwarden", "--ingest"}, S::OpenFolder, {}, {"ingest"}},
        {{"reelwarden", "--open"}, S::RestoreSession, {"restore session"}, {}},
        {{"reelwarden", "--open", "--ingest"}, S::Nothing, {"open --ingest"}, {"ingest"}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& arg : c.args) trace += arg + " ";
        SCOPED_TRACE(trace + "with preference " + std::to_string(static_cast<int>(c.preference)));
        // Each case costs the full wait inside `run`, so these ten take about six seconds.
        const Calls calls = run(c.args, c.preference);
        EXPECT_EQ(calls.at_once, c.at_once);
        EXPECT_EQ(calls.later, c.later);
        EXPECT_FALSE(calls.too_early);
    }
}

// A window whose owner left its slot empty is skipped; the other actions of the start still run, at once
// or from their timers as ever.
TEST(StartupActions, EmptySlotsDoNothing) {
    testing::gui_application();
    using S = settings::StartupAction;
    struct Case {
        std::vector<std::string> args;
        settings::StartupAction preference;
        std::set<std::string> filled;
        V at_once;
        V later;
    };
    // An empty slot is not replaced by another action: with the Ingest preference and every slot
    // but "ingest" filled, nothing runs. With --about, --open and --ingest given, filling one slot
    // gives just that call.
    const Case cases[] = {
        {{"reelwarden", "--about", "--open", "/x"}, S::OpenFolder, {}, {}, {}},
        {{"reelwarden", "--about", "--open", "/x"}, S::OpenFolder, {"open"}, {"open /x"}, {}},
        {{"reelwarden", "--about", "--open", "/x", "--ingest"}, S::Nothing, {"ingest"}, {}, {"ingest"}},
        {{"reelwarden", "--about", "--open", "/x", "--ingest"}, S::Nothing, {"about"}, {}, {"about"}},
        {{"reelwarden"}, S::Ingest, {}, {}, {}},
        {{"reelwarden"}, S::Ingest, {"about", "open", "open folder dialog", "restore session"}, {}, {}},
        {{"reelwarden"}, S::OpenFolder, {"ingest"}, {}, {}},
        {{"reelwarden"}, S::RestoreSession, {"about", "open", "ingest", "open folder dialog"}, {}, {}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& arg : c.args) trace += arg + " ";
        for (const auto& slot : c.filled) trace += "[" + slot + "] ";
        SCOPED_TRACE(trace + "with preference " + std::to_string(static_cast<int>(c.preference)));
        const Calls calls = run(c.args, c.preference, c.filled);
        EXPECT_EQ(calls.at_once, c.at_once);
        EXPECT_EQ(calls.later, c.later);
        EXPECT_FALSE(calls.too_early);
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell
