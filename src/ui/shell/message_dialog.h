#pragma once
// Messages and confirmations in a small window of our own over the owner's window, modal to it.
// Qt's own message dialog offers standard buttons only, and a confirmation names its action.
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <optional>
#include <string>

#include "ui/shell/dialog_answer.h"
#include "ui/shell/message_level_enum.h"

namespace reelwarden::ui::shell {

struct MessageDialogRequest {
    QPointer<QQuickWindow> parent;
    MessageLevel level = MessageLevel::Information;
    std::string title;
    std::string text;                          // "\n\n" separates paragraphs
    std::optional<std::string> confirm_label;  // none: OK alone; else this button and "Cancel"
};

// Shows the dialog and returns at once; `handler`, when given, receives the answer on the UI thread:
// Ok, Custom with the confirming label, or Cancel (also for Escape and the close button). When the
// dialog cannot be shown the error is logged and no handler runs.
void show_message_dialog(const MessageDialogRequest& request, std::function<void(DialogAnswer)> handler = {});

}  // namespace reelwarden::ui::shell
