/*
 * Holds timed byte totals and divides the growth from the oldest to the newest by the time between
 * them.
 */
#include "ui/uploads/speed_window.h"

namespace reelwarden::ui::uploads {

std::optional<double> SpeedWindow::add(Clock::time_point now, std::uint64_t moved) {
    if (!samples_.empty() && moved < samples_.back().moved) samples_.clear();
    samples_.push_back({now, moved});
    while (now - samples_.front().at > std::chrono::seconds(8)) samples_.pop_front();
    const double seconds = std::chrono::duration<double>(now - samples_.front().at).count();
    // Also keeps a lone sample, 0 s old, from dividing by zero.
    if (seconds < 1.5) return std::nullopt;
    return static_cast<double>(moved - samples_.front().moved) / seconds;
}

}  // namespace reelwarden::ui::uploads
