/*
 * Passes fixed platform texts to QML through a singleton: each property read calls a getter that
 * converts one constant to a QString, so nothing is stored and no order of calls matters.
 */
#pragma once
// The platform's words for the desktop's facilities, for QML.
#include <QObject>
#include <QQmlEngine>

#include "desktop/qt_text.h"
#include "platform/credentials.h"
#include "platform/desktop_words.h"

namespace reelwarden::ui {

// CONSTANT gives the properties no change signal, so no binding is told of a new text: the words
// must stay the same while the program runs. The class stays default-constructible, since the
// engine makes the instance itself.
class DesktopWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString show_in_file_manager READ show_in_file_manager CONSTANT)
    Q_PROPERTY(QString move_to_trash READ move_to_trash CONSTANT)
    Q_PROPERTY(QString trash READ trash CONSTANT)
    Q_PROPERTY(QString to_the_trash READ to_the_trash CONSTANT)
    Q_PROPERTY(QString file_manager READ file_manager CONSTANT)
    Q_PROPERTY(QString credential_store READ credential_store CONSTANT)
public:
    using QObject::QObject;
    QString show_in_file_manager() const { return desktop::qt_text(platform::show_in_file_manager_label); }
    QString move_to_trash() const { return desktop::qt_text(platform::move_to_trash_label); }
    QString trash() const { return desktop::qt_text(platform::trash_name); }
    QString to_the_trash() const { return desktop::qt_text(platform::to_the_trash_words); }
    QString file_manager() const { return desktop::qt_text(platform::file_manager_name); }
    QString credential_store() const { return desktop::qt_text(platform::credential_store_name); }
};

}  // namespace reelwarden::ui
