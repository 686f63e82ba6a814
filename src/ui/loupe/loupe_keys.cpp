// The loupe's keys: J, K, L, Space and Shift with the arrows drive an open clip; digits rate or label
// the item shown; the arrows, Home and End walk the loupe's order; Space selects; Escape leaves.
#include <algorithm>

#include "loupe_window/time_and_speed.h"
#include "ui/key_text.h"
#include "ui/loupe/loupe_controller.h"

namespace reelwarden::ui::loupe {

bool LoupeController::on_loupe_key(const QString& key, bool control, bool shift) {
    if (!loupe_item_ || loupe_item_->position >= loupe_item_->order.size()) return false;
    const std::size_t item = loupe_item_->order[loupe_item_->position];
    const long position = static_cast<long>(loupe_item_->position);
    const long count = static_cast<long>(loupe_item_->order.size());

    if (!control && loupe_player_->clip()) {
        LoupePlayer& player = *loupe_player_;
        const bool playing = loupe_->is_playing();
        if (is_letter(key, 'j'))
            return player.send(media::command::Seek{std::max(player.clip()->position - 5.0, 0.0)}), true;
        if (is_letter(key, 'k')) return player.send(media::command::Pause{}), true;
        if (is_letter(key, 'l')) {
            const int index = playing ? (loupe_->speed_index() < 0 ? 1 : std::min(loupe_->speed_index() + 1, 3)) : 1;
            loupe_->set_speed_index(index);
            player.send(media::command::SetSpeed{loupe_window::loupe_speed_for_index(index)});
            if (!playing) player.send(media::command::Play{});
            return true;
        }
        if (key == QLatin1String("space")) {
            if (playing)
                player.send(media::command::Pause{});
            else
                player.send(media::command::Play{});
            return true;
        }
        // Shift with an arrow pauses on the previous or next picture (a second of a recording).
        if (shift && key == QLatin1String("left")) return player.send(media::command::Step{-10}), true;
        if (shift && key == QLatin1String("right")) return player.send(media::command::Step{10}), true;
    }
    if (const auto digit = digit_of(key)) {
        if (*digit > 5) return false;
        if (control)
            browser_.set_colour_label({item}, static_cast<std::uint8_t>(*digit));
        else
            browser_.set_rating({item}, *digit);
        return true;
    }
    if (control) return false;
    if (key == QLatin1String("left")) return open_in_loupe(static_cast<int>(position - 1)), true;
    if (key == QLatin1String("right")) return open_in_loupe(static_cast<int>(position + 1)), true;
    if (key == QLatin1String("home")) return open_in_loupe(0), true;
    if (key == QLatin1String("end")) return open_in_loupe(static_cast<int>(count - 1)), true;
    if (key == QLatin1String("space")) return browser_.toggle_item_selected(item), true;
    if (key == QLatin1String("escape")) return leave_view(true), true;
    return false;
}

}  // namespace reelwarden::ui::loupe
