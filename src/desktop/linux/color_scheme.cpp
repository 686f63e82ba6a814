/*
 * Merges two sources into one light-or-dark answer: the desktop portal's setting, read over D-Bus,
 * and the application palette. The constructor asks the portal once; afterwards a D-Bus signal and
 * an event filter on the application object feed changes into the same setter, which emits only
 * when the scheme differs. The last portal answer is kept apart from the current scheme, because
 * it decides whether palette changes count.
 */
#include "desktop/color_scheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace reelwarden::desktop {
namespace {

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings_interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString color_scheme_key = QStringLiteral("color-scheme");

// The portal's values: 1 prefers dark, 2 prefers light, 0 has no preference.
ColorScheme from_portal(uint value) {
    if (value == 1) return ColorScheme::dark;
    if (value == 2) return ColorScheme::light;
    return ColorScheme::none;
}

// Read answers a variant inside a variant; unwrap until the number.
uint unwrap(QVariant value) {
    // Content that is not a number becomes 0 below, which from_portal takes as no preference.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}

ColorScheme read_portal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return ColorScheme::none;
    QDBusMessage call = QDBusMessage::createMethodCall(portal_service, portal_path, settings_interface,
                                                       QStringLiteral("Read"));
    call << appearance << color_scheme_key;
    call.setAutoStartService(false);  // starting a missing portal could stall the start for seconds
    // Blocks the calling thread for at most 1000 ms; a timeout or an error reply counts as no
    // preference.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return ColorScheme::none;
    return from_portal(unwrap(reply.arguments().constFirst()));
}

// Without a portal preference, a dark window palette counts as the dark scheme.
ColorScheme from_palette() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ColorScheme::none;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so 127 is dark and 128 is light.
    return window.lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

}  // namespace

ColorSchemeWatch& ColorSchemeWatch::instance() {
    // The first call must come after the application object exists: the constructor runs once, and
    // without that object neither the palette nor the event filter is available.
    static ColorSchemeWatch watch;
    return watch;
}

ColorSchemeWatch::ColorSchemeWatch() {
    portal_ = read_portal();
    current_ = portal_ != ColorScheme::none ? portal_ : from_palette();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(portal_service, portal_path, settings_interface, QStringLiteral("SettingChanged"), this,
                    SLOT(on_setting_changed(QString, QString, QDBusVariant)));
    // The palette's change signal is deprecated; its event reaches the application object.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

void ColorSchemeWatch::on_setting_changed(const QString& name_space, const QString& key, const QDBusVariant& value) {
    if (name_space != appearance || key != color_scheme_key) return;
    // When the portal goes back to no preference, the palette takes over at once, without waiting
    // for a palette event.
    portal_ = from_portal(unwrap(value.variant()));
    set_current(portal_ != ColorScheme::none ? portal_ : from_palette());
}

bool ColorSchemeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() &&
        portal_ == ColorScheme::none)
        set_current(from_palette());
    // The event is only watched; returning true would keep it from the application object.
    return false;
}

void ColorSchemeWatch::set_current(ColorScheme scheme) {
    if (scheme == current_) return;
    current_ = scheme;
    Q_EMIT changed();
}

}  // namespace reelwarden::desktop
