#pragma once
// Qt 6.4's desktop bridge sends a change of an object's name or description with the object where the
// new text belongs, and screen readers (Orca among them) drop it: a rating set by a key, or the loupe's
// step to the next item, would go unheard. These changes go out as the accessibility bus defines them,
// carrying the new text. An object's coming to show or going is sent once the event loop turns, and only
// where its state then differs and no object it is part of came or went alike (an object a screen reader
// reads as it shows, a menu or an alert, always has its own): the parts of a row that a view makes and drops
// are told by the row, not each by an event read long after it was gone. The focus is told once the loop turns
// too, where it came to rest (sooner where an event of the object that took it follows), and a new name of
// the object that has it is followed by its description, as the object is read when it takes the focus. A
// control whose description fills in after it takes the focus (`description_fills_in`) has the changes of it
// sent without the text while it has the focus: the screen reader reads the new text when asked, and does not
// say the control a second time.
// The texts an item is made with, the changes of texts of a list's items, and the changes of their parts (an
// item's own name and description say what they show), are not sent but for what has the keyboard. Every other
// event goes to Qt's bridge as before. Each event is counted as sent for the readers' backlog
// (ui/bus_backlog.h).

namespace reelwarden::ui {

// Called by install_accessibility().
void send_changes_with_their_text();

}  // namespace reelwarden::ui
