#include "desktop/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "base/logging.h"
#include "desktop/qt_text.h"

namespace reelwarden::desktop {
namespace {

void log_failure(const QString& why) {
    base::logging::get("reelwarden::notify")->warn("cannot show a notification: {}", utf8_text(why));
}

QString bus_error_text(const QDBusError& error) { return error.message().isEmpty() ? error.name() : error.message(); }

}  // namespace

void show_notification(const std::string& title, const std::string& body, bool auto_hide) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return log_failure(bus_error_text(bus.lastError()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1 the desktop's, 0 never)
    call << QStringLiteral("Reelwarden") << 0u << QString() << qt_text(title) << qt_text(body) << QStringList()
         << QVariantMap() << (auto_hide ? -1 : 0);
    // Asynchronous, so the UI thread never waits for the desktop; the watcher reports a refusal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) log_failure(bus_error_text(finished->error()));
        finished->deleteLater();
    });
}

}  // namespace reelwarden::desktop
