#pragma once
// Qt Quick's own file dialogs as the keyboard and assistive technology reach them (Qt 6.4 leaves out
// each of these).
#include <QObject>

namespace reelwarden::ui::shell {

// In the dialog drawn by `popup`: the Up button and the path and file-name fields get names, the list of
// folders (or files) is a Tab stop, and Return or Enter presses the focused button of its footer, as
// Space does. The list's entries are named by the accessibility factory (ui/accessibility.h).
void fit_for_keyboard(QObject& popup);

}  // namespace reelwarden::ui::shell
