#include "ui/text_entry_on_tab.h"

#include <QEvent>
#include <QFocusEvent>
#include <QVariant>

namespace reelwarden::ui {
namespace {

bool edits_text(const QObject& object) {
    return object.inherits("QQuickTextInput") || object.inherits("QQuickTextEdit");
}

class TextEntryOnTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !edits_text(*watched)) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            watched->setProperty("cursorPosition", watched->property("length"));
        return false;
    }
};

}  // namespace

void install_text_entry_on_tab(QGuiApplication& application) {
    application.installEventFilter(new TextEntryOnTab(&application));
}

}  // namespace reelwarden::ui
