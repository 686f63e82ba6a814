#pragma once
// Qt 6.4's desktop bridge sends a change of an object's name or description with the object where the
// new text belongs, and screen readers (Orca among them) drop it: a rating set by a key, or the loupe's
// step to the next item, would go unheard. These changes go out as the accessibility bus defines them,
// carrying the new text; every other event goes to Qt's bridge as before. Each event is counted as sent
// for the readers' backlog (ui/bus_backlog.h).

namespace reelwarden::ui {

// Called by install_accessibility().
void send_changes_with_their_text();

}  // namespace reelwarden::ui
