#pragma once
// The desktop's light or dark preference, and news of its changes.
#include <QDBusVariant>
#include <QObject>

namespace reelwarden::desktop {

// What the desktop reports; the windows hold it as ui's ColorScheme.
enum class ColorScheme { none, dark, light };

// One per process: asks the desktop once, then keeps the answer current. Without a portal
// preference the application palette decides, re-read whenever the palette changes; Qt 6.4 itself
// knows no colour scheme, so without the portal such a change is rare.
class ColorSchemeWatch : public QObject {
    Q_OBJECT
public:
    static ColorSchemeWatch& instance();
    ColorScheme current() const { return current_; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorSchemeWatch();
    void set_current(ColorScheme scheme);
    Q_SLOT void on_setting_changed(const QString& name_space, const QString& key, const QDBusVariant& value);

    ColorScheme portal_ = ColorScheme::none;  // the portal's preference; none: the palette decides
    ColorScheme current_ = ColorScheme::none;
};

}  // namespace reelwarden::desktop
