#pragma once
// What the program's dialogs share: they open inside a running event loop, are made by the QML
// engine of the window that owns them (so they see its Theme), and say why when they cannot open.
#include <QObject>
#include <QQuickWindow>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::ui::shell {

// Why no dialog can be shown now, or none: a dialog needs the UI thread's event loop running.
std::optional<std::string> why_dialogs_cannot_open();

// A fresh object from ui/dialogs/<file> in `parent`'s engine, or the errors that stopped it.
std::expected<QObject*, std::string> make_dialog_object(QQuickWindow& parent, std::string_view file);

// The error line of a dialog that could not be shown; no answer handler runs after it.
void log_dialog_failure(std::string_view why);

}  // namespace reelwarden::ui::shell
