#include "ui/accessibility.h"

#include <QAccessible>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p_p.h>
#include <QtQuickTemplates2/private/qquickmenubaritem_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include <algorithm>
#include <optional>

#include "ui/changes_with_their_text.h"

namespace reelwarden::ui {
namespace {

constexpr const char* set_value_function = "accessible_set_value(QVariant)";
constexpr const char* expanded_property = "accessible_expanded";
constexpr const char* row_count_function = "accessible_row_count()";

bool holds_secret(const QQuickItem* item) {
    const auto* input = qobject_cast<const QQuickTextInput*>(item);
    return input && input->echoMode() != QQuickTextInput::Normal;
}

// Whether a modal dialog stands in front of `item`: a modal window over its window, or a modal popup
// (the program's file dialogs are such popups) open in its window that the item is not part of.
bool behind_a_modal(QQuickItem* item) {
    QQuickWindow* window = item->window();
    if (!window) return false;
    if (QGuiApplicationPrivate::instance()->isWindowBlocked(window)) return true;
    QQuickOverlay* overlay = QQuickOverlay::overlay(window);
    if (!overlay) return false;
    // Topmost first, as drawn: an item of the topmost modal popup, or of a popup above it, is in front.
    // A popup's item in the overlay belongs to the popup.
    const QList<QQuickItem*> shown = QQuickItemPrivate::get(overlay)->paintOrderChildItems();
    for (auto above = shown.crbegin(); above != shown.crend(); ++above) {
        const auto* popup = qobject_cast<QQuickPopup*>((*above)->parent());
        if (!popup || !popup->isVisible()) continue;
        if (*above == item || (*above)->isAncestorOf(item)) return false;
        if (popup->isModal()) return true;
    }
    return false;
}

// The entry of Qt's file dialogs that `item` is drawn in, if any.
QQuickItem* file_dialog_entry_of(const QQuickItem* item) {
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (above->inherits("QQuickFileDialogDelegate")) return above;
    return nullptr;
}

// The line Qt's file dialogs draw under an entry's name, its date: any text of the entry but its name.
bool is_entry_detail(const QQuickItem* item) {
    const auto* text = qobject_cast<const QQuickText*>(item);
    const QQuickItem* entry = text ? file_dialog_entry_of(item) : nullptr;
    return entry && text->text() != entry->property("fileName").toString();
}

// The entry's detail line, said as its description.
QString entry_detail(const QQuickItem* entry) {
    for (QQuickItem* part : entry->findChildren<QQuickItem*>())
        if (is_entry_detail(part)) return static_cast<QQuickText*>(part)->text();
    return {};
}

}  // namespace

// Announces each change of an item's `accessible_expanded`, as Qt does for the states it knows. One
// notice serves every item: it makes no object of its own while Qt asks the factory for an interface.
class ExpandedStateNotice : public QObject {
    Q_OBJECT
public:
    static void follow(QQuickItem& item) {
        static ExpandedStateNotice notice;
        static const QMetaMethod announce = notice.metaObject()->method(notice.metaObject()->indexOfSlot("announce()"));
        const QMetaObject* meta = item.metaObject();
        const int index = meta->indexOfProperty(expanded_property);
        if (index < 0 || !meta->property(index).hasNotifySignal()) return;
        QObject::connect(&item, meta->property(index).notifySignal(), &notice, announce, Qt::UniqueConnection);
    }

private Q_SLOTS:
    void announce() {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(sender(), changed);
        QAccessible::updateAccessibility(&event);
    }
};

// Qt 6.4's bridge drops a change of an item's selected state, which a screen reader speaks; it tells a
// selection event on the item as that state.
class SelectedStateNotice : public QObject {
    Q_OBJECT
public:
    static void follow(QQuickItem& item) {
        static SelectedStateNotice notice;
        // Qt asks for the interface while it makes the item's attached object, which is found only after.
        QMetaObject::invokeMethod(
            &notice,
            [item = QPointer<QQuickItem>(&item)] {
                if (QQuickAccessibleAttached* attached = item ? QQuickAccessibleAttached::attachedProperties(item)
                                                              : nullptr)
                    QObject::connect(attached, &QQuickAccessibleAttached::selectedChanged, &notice,
                                     &SelectedStateNotice::announce, Qt::UniqueConnection);
            },
            Qt::QueuedConnection);
    }

private Q_SLOTS:
    void announce(bool selected) {
        QAccessibleEvent event(sender()->parent(), selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    }
};

namespace {

class ControlAccessible : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleQuickItem::state();
        // Qt calls every button, link, tab and label focusable; only what Tab reaches is.
        state.focusable = item()->activeFocusOnTab() && item()->isEnabled();
        // A dialog's entry says its date as its description: the date line is not read again as a label of
        // its own, which a screen reader reads out with the dialog, one date an entry.
        if (is_entry_detail(item())) state.invisible = true;
        if (!item()->isEnabled()) state.disabled = true;
        if (const QVariant expanded = item()->property(expanded_property); expanded.isValid()) {
            state.expandable = true;
            state.expanded = expanded.toBool();
            state.collapsed = !state.expanded;
        }
        return state;
    }

    // Qt 6.4 reports each title of a menu bar as a menu bar of its own; it is an item of the bar.
    QAccessible::Role role() const override {
        if (qobject_cast<QQuickMenuBarItem*>(item())) return QAccessible::MenuItem;
        return QAccessibleQuickItem::role();
    }

    QString text(QAccessible::Text kind) const override {
        if (holds_secret(item()) && kind == QAccessible::Value) return {};
        if (holds_secret(item()) && kind == QAccessible::Name) {  // the name given, never what is typed
            const QQuickAccessibleAttached* attached = QQuickAccessibleAttached::attachedProperties(item());
            return attached ? attached->name() : QString();
        }
        // A popup is named by its `title`, as Qt names a menu by its title.
        if (kind == QAccessible::Name && item()->inherits("QQuickPopupItem")) {
            const QString named = QAccessibleQuickItem::text(kind);
            const QObject* popup = item()->parent();
            return named.isEmpty() && popup ? popup->property("title").toString() : named;
        }
        // A drop-down is named by its purpose; what it shows, the choice, is its value.
        if (kind == QAccessible::Value)
            if (const auto choice = shown_choice()) return *choice;
        // Qt's file dialogs draw an entry's name in a label of their own and leave the entry unnamed.
        if (kind == QAccessible::Name && item()->inherits("QQuickFileDialogDelegate")) {
            const QString named = QAccessibleQuickItem::text(kind);
            return named.isEmpty() ? item()->property("fileName").toString() : named;
        }
        if (kind == QAccessible::Description && item()->inherits("QQuickFileDialogDelegate")) {
            const QString described = QAccessibleQuickItem::text(kind);
            return described.isEmpty() ? entry_detail(item()) : described;
        }
        return QAccessibleQuickItem::text(kind);
    }

    // Text written by an assistive tool is an edit, like typing.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value && role() == QAccessible::EditableText) ask_control(text);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleQuickItem::actionNames();
        const QString press = QAccessibleActionInterface::pressAction();
        if (qobject_cast<QQuickAbstractButton*>(item()) && !names.contains(press)) names.prepend(press);
        return names;
    }

    void doAction(const QString& name) override {
        if (!answers()) return;
        QQuickAccessibleAttached* attached = QQuickAccessibleAttached::attachedProperties(item());
        if (attached && attached->doAction(name)) return;
        // Qt Quick's own buttons (its dialogs' buttons, menu entries, menu bar titles) have no handler
        // of ours: a press is their click, which runs what their owner gave them.
        if (auto* button = qobject_cast<QQuickAbstractButton*>(item());
            button && name == QAccessibleActionInterface::pressAction()) {
            QQuickAbstractButtonPrivate::get(button)->trigger();
            return;
        }
        // Moving the focus is the one default that writes nothing of the control's own.
        if (name == QAccessibleActionInterface::setFocusAction()) QAccessibleQuickItem::doAction(name);
    }

    QVariant currentValue() const override {
        const QVariant value = QAccessibleQuickItem::currentValue();
        bool is_number = false, has_low = false, has_high = false;
        const double number = value.toDouble(&is_number);
        const double low = minimumValue().toDouble(&has_low);
        const double high = maximumValue().toDouble(&has_high);
        if (!is_number || !has_low || !has_high || low > high) return value;
        return std::clamp(number, low, high);
    }

    void setCurrentValue(const QVariant& value) override { ask_control(value); }

    // A drop-down's choice is also its text, where the desktop's screen readers read a combo box's value.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && shown_choice()) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleQuickItem::interface_cast(type);
    }

    QString text(int start, int end) const override {
        if (const auto choice = shown_choice()) return choice->mid(start, std::max(end - start, 0));
        return holds_secret(item()) ? QString() : QAccessibleQuickItem::text(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (holds_secret(item()) || shown_choice()) return nothing(start, end);
        return QAccessibleQuickItem::textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (holds_secret(item()) || shown_choice()) return nothing(start, end);
        return QAccessibleQuickItem::textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (const auto choice = shown_choice()) {  // one piece, whatever the boundary
            *start = 0;
            *end = static_cast<int>(choice->size());
            return *choice;
        }
        if (holds_secret(item())) return nothing(start, end);
        // A one-line field is one line wherever its caret stands; Qt answers nothing with the caret at its
        // end, where Tab puts it, and a screen reader would read the field without its text.
        if (const auto* input = qobject_cast<const QQuickTextInput*>(item());
            input && boundary == QAccessible::LineBoundary) {
            *start = 0;
            *end = static_cast<int>(input->text().size());
            return input->text();
        }
        return QAccessibleQuickItem::textAtOffset(offset, boundary, start, end);
    }
    // Qt tells every character a run of its own that ends where it starts, which a screen reader takes
    // for no text at all: the program's texts carry no attributes, and the whole text is one run.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    int characterCount() const override {
        if (const auto choice = shown_choice()) return static_cast<int>(choice->size());
        return holds_secret(item()) ? 0 : QAccessibleQuickItem::characterCount();
    }
    int cursorPosition() const override {
        return holds_secret(item()) || shown_choice() ? 0 : QAccessibleQuickItem::cursorPosition();
    }
    int selectionCount() const override {
        return holds_secret(item()) || shown_choice() ? 0 : QAccessibleQuickItem::selectionCount();
    }
    void selection(int index, int* start, int* end) const override {
        if (holds_secret(item()) || shown_choice()) {
            nothing(start, end);
            return;
        }
        QAccessibleQuickItem::selection(index, start, end);
    }

private:
    static QString nothing(int* start, int* end) {
        *start = 0;
        *end = 0;
        return {};
    }

    // What a drop-down shows: the `current_value` of a combo box that has one.
    std::optional<QString> shown_choice() const {
        if (QAccessibleQuickItem::role() != QAccessible::ComboBox) return std::nullopt;
        const QVariant choice = item()->property("current_value");
        return choice.isValid() ? std::optional(choice.toString()) : std::nullopt;
    }

    // A disabled control, or one behind a modal dialog, takes no clicks and so no actions or writes.
    bool answers() const { return item()->isEnabled() && !behind_a_modal(item()); }

    void ask_control(const QVariant& value) {
        if (!answers() || item()->metaObject()->indexOfMethod(set_value_function) < 0) return;
        QMetaObject::invokeMethod(item(), "accessible_set_value", Q_ARG(QVariant, value));
    }
};

// A grid that makes cells only for the rows it shows (a scrolling view), told to assistive technology as a
// table: the bus carries the cells made, and the grid's size from `accessible_row_count()` and
// `accessible_column_count()`, which a screen reader reads in two calls, where it fetches every item of a
// list to count them. `accessible_cell_at(row, column)` gives the cell made at a place, or null.
class GridOfShownCells : public ControlAccessible, public QAccessibleTableInterface {
public:
    using ControlAccessible::ControlAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return ControlAccessible::interface_cast(type);
    }

    int rowCount() const override { return asked("accessible_row_count"); }
    int columnCount() const override { return asked("accessible_column_count"); }

    QAccessibleInterface* cellAt(int row, int column) const override {
        QVariant cell;
        if (!QMetaObject::invokeMethod(item(), "accessible_cell_at", Q_RETURN_ARG(QVariant, cell), Q_ARG(QVariant, row),
                                       Q_ARG(QVariant, column)))
            return nullptr;
        QObject* made = cell.value<QObject*>();
        return made ? QAccessible::queryAccessibleInterface(made) : nullptr;
    }

    // The cells say their own selection; the grid offers no rows or columns to select.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    int asked(const char* function) const {
        int count = 0;
        return QMetaObject::invokeMethod(item(), function, Q_RETURN_ARG(int, count)) ? count : 0;
    }
};

QAccessibleInterface* control_accessible(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    // Qt's own factory answers windows and items without an accessible role; a popup's frame, whose role
    // is its popup's, is ours to name.
    if (!item || (!QQuickItemPrivate::get(item)->isAccessible && !item->inherits("QQuickPopupItem"))) return nullptr;
    ExpandedStateNotice::follow(*item);
    SelectedStateNotice::follow(*item);
    if (item->metaObject()->indexOfMethod(row_count_function) >= 0) return new GridOfShownCells(item);
    return new ControlAccessible(item);
}

}  // namespace

void install_accessibility() {
    QAccessible::installFactory(control_accessible);  // Qt keeps one entry per factory
    send_changes_with_their_text();
}

}  // namespace reelwarden::ui

#include "accessibility.moc"
