#pragma once
// The calls a window raises, as "name argument …" lines, for the QML test fixtures that stand in for
// its controller. `calls` notifies on each one, so a test can wait for a call with tryCompare. A
// runner that uses it includes "support/moc_call_record.cpp" once.
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace reelwarden::testing {

class CallRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    using QObject::QObject;

    QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

Q_SIGNALS:
    void calls_changed();

protected:
    // The words joined by spaces: the call's name, then its arguments as text.
    void log(const QVariantList& words) {
        QStringList text;
        for (const QVariant& word : words) text.append(word.toString());
        calls_.append(text.join(' '));
        Q_EMIT calls_changed();
    }

private:
    QStringList calls_;
};

}  // namespace reelwarden::testing
