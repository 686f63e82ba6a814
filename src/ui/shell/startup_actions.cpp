/*
 * Turns the command line's decision and the start-up preference into calls of the given actions.
 * The command line's actions can combine, and the preference counts only when the decision asks
 * for it. Immediate actions finish before this returns, while delayed ones need a running event
 * loop.
 */
#include "ui/shell/startup_actions.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace reelwarden::ui::shell {
namespace {

// The main window shows before a start-up action opens anything over it.
constexpr std::chrono::milliseconds startup_action_delay{300};

void after_delay(const std::function<void()>& action) {
    if (!action) return;
    // The timer keeps its own copy of the action, so the StartupActions may be gone by then, but
    // what the action refers to must still live. With the application as context, nothing fires
    // after that object is destroyed.
    QTimer::singleShot(startup_action_delay, QCoreApplication::instance(), action);
}

void run_now(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

void run_startup_actions(const app::cmdline::StartupDecision& decision, settings::StartupAction preference,
                         const StartupActions& actions) {
    if (decision.show_about) after_delay(actions.show_about);
    if (decision.open_folder && actions.open_folder) actions.open_folder(*decision.open_folder);
    if (decision.show_ingest) after_delay(actions.show_ingest);
    if (!decision.use_preference) return;
    switch (preference) {
        case settings::StartupAction::Nothing: return;
        case settings::StartupAction::OpenFolder: return after_delay(actions.open_folder_dialog);
        case settings::StartupAction::Ingest: return after_delay(actions.show_ingest);
        case settings::StartupAction::RestoreSession: return run_now(actions.restore_session);
    }
}

}  // namespace reelwarden::ui::shell
