// The contact sheet's keys.
#include "ui/browser/browser_controller.h"
#include "ui/key_text.h"

namespace reelwarden::ui::browser {

// True means the key was used. The comma expressions run the action and then give true, whatever
// the action did.
bool BrowserWindowController::on_key(const QString& key, bool control, bool shift) {
    // Signed, so that it can be negated: with four columns, up moves the cursor by -4 and down by
    // 4.
    const long row = static_cast<long>(std::max<std::size_t>(columns_, 1));
    if (key == QLatin1String("left")) return move_cursor(-1, shift), true;
    if (key == QLatin1String("right")) return move_cursor(1, shift), true;
    if (key == QLatin1String("up")) return move_cursor(-row, shift), true;
    if (key == QLatin1String("down")) return move_cursor(row, shift), true;
    const browser_window::ContactSheet* sheet = active_sheet();
    // Stays empty when there is no cursor or the filter hides its item. Space, enter and the
    // digits 0 to 5 then do nothing but still count as used.
    std::optional<std::size_t> cursor_position;
    if (sheet && sheet->cursor) cursor_position = rules::visible_position(*sheet, *sheet->cursor);
    if (key == QLatin1String("space")) {
        if (control) return false;
        if (cursor_position) click_select(static_cast<int>(*cursor_position), false, true);
        return true;
    }
    if (key == QLatin1String("enter")) {
        if (control) return false;
        if (cursor_position) ui_.loupe().open_loupe(static_cast<int>(*cursor_position));
        return true;
    }
    // Without control, the answer is clear_selection's own, so escape can be passed on.
    if (key == QLatin1String("escape")) return !control && clear_selection();
    if (key == QLatin1String("delete")) return control && (delete_selected(), true);
    if (const auto digit = digit_of(key)) {
        // Ratings and labels both stop at 5, so 6 and above are left to others.
        if (*digit > 5) return false;
        if (!cursor_position) return true;
        if (control)
            set_colour_label(targets_for_row(*cursor_position), static_cast<std::uint8_t>(*digit));
        else
            set_rating(targets_for_row(*cursor_position), *digit);
        return true;
    }
    if (control && is_letter(key, 'a')) return set_all_selected(true), true;
    if (control && is_letter(key, 'd')) return set_all_selected(false), true;
    return false;
}

}  // namespace reelwarden::ui::browser
