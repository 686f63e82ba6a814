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
public:
    using QObject::QObject;
    QString show_in_file_manager() const { return desktop::show_in_file_manager_label(); }
};

}  // namespace reelwarden::ui
