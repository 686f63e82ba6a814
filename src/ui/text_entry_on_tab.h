#pragma once
// Tab into a text field puts its cursor at the end of its text, as on every desktop: what is typed
// next adds to the text, where Qt would leave the cursor wherever it last stood.
#include <QGuiApplication>

namespace reelwarden::ui {

// Applies to every text field of the program but those read only; a field focused by a click or by the
// program keeps the cursor where the click or the program puts it.
void install_text_entry_on_tab(QGuiApplication& application);

}  // namespace reelwarden::ui
