#pragma once
// What assistive technology sees of the program's controls, beyond what QML's Accessible can say.

namespace reelwarden::ui {

// Installs the program's accessibility factory. Call it right after the QGuiApplication is made and
// before any QML loads: Qt keeps an item's accessibility interface from its first use.
//
// Its interfaces differ from Qt's own in these ways:
// - an item is reported focusable (and offers SetFocus) exactly when it is enabled and in the Tab
//   order, where Qt reports every button, link, tab and text so;
// - a disabled item is reported disabled (not sensitive) and takes no action, nor does an item
//   behind a modal dialog (a modal window over its window, or a modal popup open in it);
// - a title of a menu bar is reported a menu item (Qt reports a menu bar);
// - an entry of Qt's file dialogs is named by its file's name and described by its date, whose line is
//   not told as a label of its own;
// - a popup without a name of its own is named by its `title`;
// - a combo box with a `current_value` property reports it as its value and as its text;
// - an item with a bool property `accessible_expanded` (a group's header) is reported expandable and
//   expanded or collapsed as it says, and each change of it is announced;
// - a field that holds a secret (any echo mode but normal) exposes no text, selection or cursor; its
//   name is only the one it is given;
// - an item with `accessible_row_count()` (a scrolling grid) is told as a table of that many rows and
//   `accessible_column_count()` columns, its children only the cells it has made;
// - actions and value writes never change a control's properties behind its host: an action runs
//   only the control's own handler (Accessible.onPressAction, onToggleAction, onIncreaseAction, ...);
//   a Qt Quick button without one (a dialog's, a menu entry, a menu bar title) takes Press as a click;
//   a value or text written by an assistive tool is handed to the control's function
//   `accessible_set_value(value)`, which asks its host as a click or key would. A control without
//   that function takes no writes. The value read is kept inside minimumValue..maximumValue.
void install_accessibility();

}  // namespace reelwarden::ui
