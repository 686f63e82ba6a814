#pragma once
// The desktop's words for QML.
#include <QObject>
#include <QQmlEngine>

#include "desktop/words.h"

namespace reelwarden::ui {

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
    QString show_in_file_manager() const { return desktop::show_in_file_manager_label(); }
    QString move_to_trash() const { return desktop::move_to_trash_label(); }
    QString trash() const { return desktop::trash_name(); }
    QString to_the_trash() const { return desktop::to_the_trash_words(); }
    QString file_manager() const { return desktop::file_manager_name(); }
    QString credential_store() const { return desktop::credential_store_label(); }
};

}  // namespace reelwarden::ui
