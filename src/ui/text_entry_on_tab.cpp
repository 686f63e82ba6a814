#include "ui/text_entry_on_tab.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QVariant>

namespace reelwarden::ui {
namespace {

// A field typed into; a read-only text is read on from where its caret stands.
bool edits_text(const QObject& object) {
    return (object.inherits("QQuickTextInput") || object.inherits("QQuickTextEdit")) &&
           !object.property("readOnly").toBool();
}

class TextEntryOnTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !edits_text(*watched)) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Once the field has taken the focus and told it: a caret moved first would reach a screen reader
        // before the focus, and the field would be entered unannounced.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(
                watched,
                [field = QPointer(watched)] {
                    if (field && field->property("activeFocus").toBool())
                        field->setProperty("cursorPosition", field->property("length"));
                },
                Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void install_text_entry_on_tab(QGuiApplication& application) {
    application.installEventFilter(new TextEntryOnTab(&application));
}

}  // namespace reelwarden::ui
