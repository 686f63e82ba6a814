#pragma once
// The rows of the Preferences window's lists as QML reads them.
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace reelwarden::ui::preferences {

// One account of the Cloud page's list.
class AccountRowValue {
    Q_GADGET
    QML_VALUE_TYPE(accountRow)
    QML_UNCREATABLE("made by the preferences controller")
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(int state MEMBER state)  // an AccountState (ui/preferences/account_state_enum.h)
    Q_PROPERTY(bool connected MEMBER connected)
public:
    QString title;
    QString location;
    QString status;
    int state = 0;
    bool connected = false;
    bool operator==(const AccountRowValue&) const = default;
};

// One token the Contact sheet page offers for its text lines.
class TextTokenValue {
    Q_GADGET
    QML_VALUE_TYPE(textToken)
    QML_UNCREATABLE("made by the preferences controller")
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString key MEMBER key)
public:
    QString description;
    QString label;
    QString key;
    bool operator==(const TextTokenValue&) const = default;
};

}  // namespace reelwarden::ui::preferences
