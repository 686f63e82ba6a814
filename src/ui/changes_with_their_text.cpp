#include "ui/changes_with_their_text.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <algorithm>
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

void send(const TextChange& change) {
    QAccessibleInterface* object = QAccessible::accessibleInterface(change.object);
    QSpiAccessibleBridge* bridge = desktop_bridge();
    if (!object || !object->isValid() || !bridge) return;  // gone meanwhile
    QDBusMessage signal = QDBusMessage::createSignal(bus_path(*object), QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    const QString text = object->text(change.name ? QAccessible::Name : QAccessible::Description);
    // The bus's event: kind, two numbers unused here, the new text, and no further properties.
    signal << QString::fromLatin1(change.name ? "accessible-name" : "accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
    bridge->dBusConnection().send(signal);
}

void send_pending() {
    for (const TextChange& change : std::exchange(pending, {})) send(change);
}

// Takes a name or description change to send with its text; false for any other event, or where the
// desktop bridge is not what carries the events (the offscreen platform).
bool taken(QAccessibleEvent& event) {
    const bool name = event.type() == QAccessible::NameChanged;
    if (!name && event.type() != QAccessible::DescriptionChanged) return false;
    QAccessibleInterface* object = event.accessibleInterface();
    if (!desktop_bridge() || !object || !object->isValid()) return false;
    const TextChange change{QAccessible::uniqueId(object), name};
    if (std::find(pending.begin(), pending.end(), change) != pending.end()) return true;
    if (pending.empty()) QMetaObject::invokeMethod(qApp, send_pending, Qt::QueuedConnection);
    pending.push_back(change);
    return true;
}

// An object that takes the focus is read whole by the screen reader, with the texts it has then: a change
// of its texts still waiting goes out first, so every listener's copy of them is current by then, and none
// comes after that reading, stale should a key have changed it again meanwhile (the loupe opening on an
// item, then rated at once).
void send_pending_of_focused(QAccessibleEvent& event) {
    if (event.type() != QAccessible::Focus || pending.empty()) return;
    QAccessibleInterface* object = event.accessibleInterface();
    if (!object) return;
    const QAccessible::Id id = QAccessible::uniqueId(object);
    const auto of_focused = [id](const TextChange& change) { return change.object == id; };
    for (const TextChange& change : pending)
        if (of_focused(change)) send(change);
    std::erase_if(pending, of_focused);
}

void send_update(QAccessibleEvent* event) {
    if (desktop_bridge()) note_bus_event(event->type());
    if (taken(*event)) return;
    send_pending_of_focused(*event);
    if (QPlatformAccessibility* platform = platform_accessibility()) platform->notifyAccessibilityUpdate(event);
}

}  // namespace

void send_changes_with_their_text() { QAccessible::installUpdateHandler(send_update); }

}  // namespace reelwarden::ui
