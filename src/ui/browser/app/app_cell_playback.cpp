// Inline playback in the contact sheet's cells, as far as the grid needs it.
#include "ui/browser/app/app.h"
#include "ui/window_state.h"

namespace reelwarden::ui::browser {

void App::stop_cell_playback() {
    cell_play_.reset();
    cell_playback_.set_playing_index(-1);
    cell_playback_.set_playing(false);
    cell_playback_.set_position(0);
    cell_playback_.set_position_text(QString());
}

}  // namespace reelwarden::ui::browser
