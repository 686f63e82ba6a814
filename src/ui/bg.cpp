#include "ui/bg.h"

#include "base/logging.h"

namespace reelwarden::ui::bg::detail {

void log_failed_task(const TaskFailed& failure) {
    const auto log = base::logging::get("reelwarden::bg");
    log->error("background task ended without a result (panicked?)");
    log->debug("the task threw: {}", failure.reason);
}

void log_cannot_schedule(std::string_view reason) {
    base::logging::get("reelwarden::bg")->error("cannot schedule background task: {}", reason);
}

}  // namespace reelwarden::ui::bg::detail
