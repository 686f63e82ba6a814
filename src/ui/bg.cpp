/*
 * A mutex and a flag, shared by the whole process, decide whether workers may post to the
 * application; tasks that fail or cannot be posted are logged here.
 */
#include "ui/bg.h"

#include "base/logging.h"

namespace reelwarden::ui::bg::detail {
namespace {

void stop_posts() {
    const std::lock_guard posting(posting_lock());
    application_accepts_posts() = false;
}

// Run as each application is made; its end runs stop_posts before the application goes.
void accept_posts() {
    {
        const std::lock_guard posting(posting_lock());
        application_accepts_posts() = true;
    }
    // Registered again for each application, since Qt runs a post routine once and then drops it.
    qAddPostRoutine(stop_posts);
}
Q_COREAPP_STARTUP_FUNCTION(accept_posts)

}  // namespace

std::mutex& posting_lock() {
    static std::mutex lock;
    return lock;
}

bool& application_accepts_posts() {
    static bool accepts = false;
    return accepts;
}

void log_failed_task(const TaskFailed& failure) {
    const auto log = base::logging::get("reelwarden::bg");
    log->error("background task ended without a result (panicked?)");
    // The exception's text goes to the debug level only.
    log->debug("the task threw: {}", failure.reason);
}

void log_cannot_schedule(std::string_view reason) {
    base::logging::get("reelwarden::bg")->error("cannot schedule background task: {}", reason);
}

}  // namespace reelwarden::ui::bg::detail
