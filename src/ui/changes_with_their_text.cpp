#include "ui/changes_with_their_text.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QQuickItem>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtQuick/private/qquickitem_p.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui/bus_backlog.h"

namespace reelwarden::ui {
namespace {

QPlatformAccessibility* platform_accessibility() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

// The path under which the bridge shows an object on the bus.
QString bus_path(QAccessibleInterface& object) {
    if (object.role() == QAccessible::Application) return QStringLiteral("/org/a11y/atspi/accessible/root");
    return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(&object));
}

QSpiAccessibleBridge* desktop_bridge() {
    auto* bridge = dynamic_cast<QSpiAccessibleBridge*>(platform_accessibility());
    return bridge && bridge->isActive() ? bridge : nullptr;
}

struct TextChange {
    QAccessible::Id object;
    bool name;  // else the description
    bool operator==(const TextChange&) const = default;
};

// The changes made since the event loop last turned. One key often changes a text in steps (the loupe's
// next item: its name, its rating, then its label); only the text it ends with is sent, once.
std::vector<TextChange> pending;

// Sends what is held, text changes and objects come or gone, once the event loop turns.
void send_held_later();

// Whether the change is of the description of a control that has the keyboard and whose description fills in
// as what it tells becomes known (QML: `property bool description_fills_in: true`, the source card's
// files counted after it took the focus). A screen reader speaks every new description of the control that
// has the focus, and it reads the control late enough, when it takes the focus, to have the new text then
// already: the control would be said twice.
bool fills_in_quietly(const TextChange& change, QAccessibleInterface& object) {
    return !change.name && object.state().focused && object.object() &&
           object.object()->property("description_fills_in").toBool();
}

void send(const TextChange& change) {
    QAccessibleInterface* object = QAccessible::accessibleInterface(change.object);
    QSpiAccessibleBridge* bridge = desktop_bridge();
    if (!object || !object->isValid() || !bridge) return;  // gone meanwhile
    QDBusMessage signal = QDBusMessage::createSignal(bus_path(*object), QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    const QString text = object->text(change.name ? QAccessible::Name : QAccessible::Description);
    // The bus's event: kind, two numbers unused here, the new text, and no further properties. A description
    // that fills in quietly goes without its text: a listener forgets the text it holds and asks for the
    // new one when it next reads the control (a screen reader's "where am I"), and has nothing to speak now.
    const QVariant changed = fills_in_quietly(change, *object) ? QVariant(0) : QVariant(text);
    signal << QString::fromLatin1(change.name ? "accessible-name" : "accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(changed)) << QVariantMap();
    note_bus_event(change.name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    bridge->dBusConnection().send(signal);
}

// Whether `object` is an item still being made, its properties set before it is complete: the texts it is made
// with are no change to anyone on the bus, which has not met it yet.
bool being_made(QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    return item && !QQuickItemPrivate::get(item)->componentComplete;
}

// Whether `object` is a part of an item of a list (a file's row, a cell of the contact sheet), or with `itself` such
// an item, and does not have the keyboard: a screen reader reads an item as it takes the keyboard, its own name and
// description saying what its parts show. A large run's rows, each file's state turning from a spinner to
// "Verified" and each row shown anew for the files the view follows, sent their changes by hundreds a second,
// each read long after, and held back the key pressed meanwhile.
bool in_an_item(QAccessibleInterface& object, bool itself) {
    if (object.state().focused) return false;
    for (QAccessibleInterface* at = itself ? &object : object.parent(); at; at = at->parent())
        if (at->role() == QAccessible::ListItem) return true;
    return false;
}

// Takes a name or description change to send with its text; false for any other event, or where the
// desktop bridge is not what carries the events (the offscreen platform). The texts of an item being made are
// taken and not sent: a view that scrolls makes rows of cells, each with its name, captions, stars and label,
// and an event for each, read long after the row had gone again, kept a screen reader from the key's cell.
bool taken(QAccessibleEvent& event) {
    const bool name = event.type() == QAccessible::NameChanged;
    if (!name && event.type() != QAccessible::DescriptionChanged) return false;
    QAccessibleInterface* object = event.accessibleInterface();
    if (!desktop_bridge() || !object || !object->isValid()) return false;
    if (being_made(event.object()) || in_an_item(*object, true)) return true;
    const TextChange change{QAccessible::uniqueId(object), name};
    if (std::find(pending.begin(), pending.end(), change) != pending.end()) return true;
    send_held_later();
    pending.push_back(change);
    // A new name of what has the keyboard is read with its description after it, as the object is read when
    // it takes the focus: the loupe's step to an item marked as the one before changes no description, and
    // would be heard without its marks.
    if (name && object->state().focused && !object->text(QAccessible::Description).isEmpty()) {
        const TextChange description{change.object, false};
        std::erase(pending, description);
        pending.push_back(description);
    }
    return true;
}

// An object that takes the focus is read whole by the screen reader, with the texts it has then: a change
// of its texts still waiting goes out first, so every listener's copy of them is current by then, and none
// comes after that reading, stale should a key have changed it again meanwhile (the loupe opening on an
// item, then rated at once).
void send_pending_of_focused(QAccessible::Id focused) {
    const auto of_focused = [focused](const TextChange& change) { return change.object == focused; };
    for (const TextChange& change : pending)
        if (of_focused(change)) send(change);
    std::erase_if(pending, of_focused);
}

// Objects that came to show or went from view since the event loop last turned, each with whether it
// was shown before its first change and is shown after its last.
struct VisibilityChange {
    QAccessible::Id object;
    bool shown_before;
    bool shown_after;
};
std::vector<VisibilityChange> visibility_pending;

// The roles whose coming to show a screen reader reads out (a menu, a dialog, an alert): their own event
// always goes.
bool read_as_it_shows(QAccessible::Role role) {
    switch (role) {
        case QAccessible::AlertMessage:
        case QAccessible::Animation:
        case QAccessible::Dialog:
        case QAccessible::Notification:
        case QAccessible::Pane:
        case QAccessible::PopupMenu:
        case QAccessible::StatusBar:
        case QAccessible::ToolTip: return true;
        default: return false;
    }
}

// Sends the objects that came to show or went, each whose state now differs and that is not part of an
// object that came or went alike; answers the objects that came to show.
std::unordered_set<QAccessible::Id> send_visibility() {
    std::vector<VisibilityChange> changes = std::exchange(visibility_pending, {});
    std::erase_if(changes, [](const VisibilityChange& change) { return change.shown_before == change.shown_after; });
    std::unordered_map<QAccessible::Id, bool> shown_after;
    for (const VisibilityChange& change : changes) shown_after.emplace(change.object, change.shown_after);
    const auto changed_alike = [&shown_after](QAccessible::Id object, bool shown) {
        const auto found = shown_after.find(object);
        return found != shown_after.end() && found->second == shown;
    };
    std::unordered_set<QAccessible::Id> came;
    QPlatformAccessibility* platform = platform_accessibility();
    for (const VisibilityChange& change : changes) {
        QAccessibleInterface* object = QAccessible::accessibleInterface(change.object);
        if (!object || !object->isValid() || !platform) continue;  // gone meanwhile
        if (change.shown_after) came.insert(change.object);
        // A part of an object that comes or goes with it is told by the object's own event: a row of a
        // sheet brings its cells, and each cell its picture, captions, stars and label.
        bool with_an_ancestor = false;
        if (!read_as_it_shows(object->role()))
            for (QAccessibleInterface* above = object->parent(); above && !with_an_ancestor; above = above->parent())
                with_an_ancestor = changed_alike(QAccessible::uniqueId(above), change.shown_after);
        if (with_an_ancestor) continue;
        QAccessibleEvent event(object, change.shown_after ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        note_bus_event(event.type());
        platform->notifyAccessibilityUpdate(&event);
    }
    return came;
}

// Whether `object` or an object it is part of is among `came`.
bool within(QAccessibleInterface& object, const std::unordered_set<QAccessible::Id>& came) {
    for (QAccessibleInterface* at = &object; at; at = at->parent())
        if (came.contains(QAccessible::uniqueId(at))) return true;
    return false;
}

// The texts of an object that has just come to show are read with it: their changes on the way, as a view
// fills a row it makes, would each be one more event for a screen reader to read.
// What took the focus since the event loop last turned, in turn: a key that moves the keyboard from a cell to
// the next row's hands it through the sheet, and through cells made and dropped on the way.
std::vector<QAccessible::Id> focus_pending;

// Where the focus came to rest: the last to take it that still has it, else the last still there.
QAccessibleInterface* focus_at_rest(const std::vector<QAccessible::Id>& took) {
    QAccessibleInterface* last_there = nullptr;
    for (auto at = took.crbegin(); at != took.crend(); ++at) {
        QAccessibleInterface* object = QAccessible::accessibleInterface(*at);
        if (!object || !object->isValid()) continue;  // gone meanwhile
        if (object->state().focused) return object;
        if (!last_there) last_there = object;
    }
    return last_there;
}

// What takes the focus is told once it is shown, with the texts it has then.
void send_focus() {
    QAccessibleInterface* object = focus_at_rest(std::exchange(focus_pending, {}));
    QPlatformAccessibility* platform = platform_accessibility();
    if (!object || !platform) return;
    send_pending_of_focused(QAccessible::uniqueId(object));
    QAccessibleEvent event(object, QAccessible::Focus);
    note_bus_event(event.type());
    platform->notifyAccessibilityUpdate(&event);
}

void send_held() {
    const std::unordered_set<QAccessible::Id> came = send_visibility();
    send_focus();
    for (const TextChange& change : std::exchange(pending, {})) {
        QAccessibleInterface* object = QAccessible::accessibleInterface(change.object);
        if (object && object->isValid() && !within(*object, came)) send(change);
    }
}

bool send_held_queued = false;

void send_held_later() {
    if (std::exchange(send_held_queued, true)) return;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            send_held_queued = false;
            send_held();
        },
        Qt::QueuedConnection);
}

// Holds an object's coming to show or going until the event loop turns, where the desktop bridge carries the
// events: a view that scrolls makes, shows and drops rows of parts in one go, and a screen reader would read
// an event for every part of them, long after most were gone.
bool held_visibility(QAccessibleEvent& event) {
    const bool shown = event.type() == QAccessible::ObjectShow;
    if (!shown && event.type() != QAccessible::ObjectHide) return false;
    QAccessibleInterface* object = event.accessibleInterface();
    if (!desktop_bridge() || !object || !object->isValid()) return false;
    if (in_an_item(*object, false)) return true;
    const QAccessible::Id id = QAccessible::uniqueId(object);
    const auto held = std::ranges::find(visibility_pending, id, &VisibilityChange::object);
    if (held != visibility_pending.end()) {
        held->shown_after = shown;
        return true;
    }
    send_held_later();
    visibility_pending.push_back({id, !shown, shown});
    return true;
}

// Holds the focus's move until the event loop turns, where the desktop bridge carries the events: only where
// it comes to rest is told.
bool held_focus(QAccessibleEvent& event) {
    if (event.type() != QAccessible::Focus) return false;
    QAccessibleInterface* object = event.accessibleInterface();
    if (!desktop_bridge() || !object || !object->isValid()) return false;
    focus_pending.push_back(QAccessible::uniqueId(object));
    send_held_later();
    return true;
}

void send_update(QAccessibleEvent* event) {
    if (held_visibility(*event) || held_focus(*event) || taken(*event)) return;
    // An event of what has just taken the focus (a text field's caret) follows the focus, as a screen reader
    // expects: told before it, the field would be taken as focused already and not read.
    if (QAccessibleInterface* object = event->accessibleInterface();
        object && !focus_pending.empty() && QAccessible::uniqueId(object) == focus_pending.back()) {
        send_visibility();
        send_focus();
    }
    if (desktop_bridge()) note_bus_event(event->type());
    if (QPlatformAccessibility* platform = platform_accessibility()) platform->notifyAccessibilityUpdate(event);
}

}  // namespace

void send_changes_with_their_text() { QAccessible::installUpdateHandler(send_update); }

}  // namespace reelwarden::ui
