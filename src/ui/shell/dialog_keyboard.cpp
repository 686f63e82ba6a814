#include "ui/shell/dialog_keyboard.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p_p.h>

namespace reelwarden::ui::shell {
namespace {

// Presses a focused button on Return or Enter, once per press, as Space does.
class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* button = qobject_cast<QQuickAbstractButton*>(watched);
        if (!button || !button->isEnabled()) return false;
        if (!key->isAutoRepeat()) QQuickAbstractButtonPrivate::get(button)->trigger();
        return true;
    }
};

// Tab in the path field takes the typed path, as Return does, and either moves on to the list it shows;
// Qt's dialog would pass the list by for its Up button, or leave the keyboard on the hidden field.
class PathFieldTab : public QObject {
public:
    PathFieldTab(QObject& field, QQuickItem& list) : QObject(&field), list_(&list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!list_ || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // After the field has taken the path.
            QMetaObject::invokeMethod(
                list_,
                [list = list_] {
                    if (list) list->forceActiveFocus(Qt::TabFocusReason);
                },
                Qt::QueuedConnection);
            return false;
        }
        if (key->key() != Qt::Key_Tab) return false;
        QMetaObject::invokeMethod(watched, "accepted");
        list_->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QPointer<QQuickItem> list_;
};

void name(QObject* object, const QString& text) {
    auto* attached = qobject_cast<QQuickAccessibleAttached*>(
        qmlAttachedPropertiesObject<QQuickAccessibleAttached>(object, true));
    if (attached) attached->setName(text);
}

QObject* child_named(QObject& popup, const char* object_name) {
    return popup.findChild<QObject*>(QString::fromLatin1(object_name));
}

}  // namespace

void fit_for_keyboard(QObject& popup) {
    QQuickItem* list = nullptr;
    for (const char* list_name : {"fileDialogListView", "folderDialogListView"})
        if (auto* view = qobject_cast<QQuickItem*>(child_named(popup, list_name))) list = view;
    if (list) list->setActiveFocusOnTab(true);
    for (QObject* bar : popup.findChildren<QObject*>()) {
        if (!bar->inherits("QQuickFolderBreadcrumbBar")) continue;
        if (auto* up = bar->property("upButton").value<QObject*>()) name(up, QStringLiteral("Up"));
        auto* field = bar->property("textField").value<QObject*>();
        if (!field) continue;
        name(field, QStringLiteral("Location"));
        if (list) field->installEventFilter(new PathFieldTab(*field, *list));
    }
    if (QObject* field = child_named(popup, "fileNameTextField")) name(field, QStringLiteral("File name"));
    auto* presses = new ReturnPresses(&popup);
    for (QObject* box : popup.findChildren<QObject*>()) {
        if (!box->inherits("QQuickDialogButtonBox")) continue;
        for (int index = 0; index < box->property("count").toInt(); ++index) {
            QQuickItem* button = nullptr;
            QMetaObject::invokeMethod(box, "itemAt", Q_RETURN_ARG(QQuickItem*, button), Q_ARG(int, index));
            if (!button) continue;
            button->installEventFilter(presses);
            // Tab from the list lands on the footer itself: it hands the keyboard to its first button.
            if (index == 0) button->setFocus(true);
        }
    }
}

}  // namespace reelwarden::ui::shell
