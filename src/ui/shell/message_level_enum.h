#pragma once
// A message's level as its window's QML names it (`MessageLevel.Warning`): it decides the icon.
#include <QObject>
#include <QQmlEngine>

namespace reelwarden::ui::shell::message_level_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(MessageLevel)

enum MessageLevel { Information, Warning, Error };
Q_ENUM_NS(MessageLevel)

}  // namespace reelwarden::ui::shell::message_level_enum

namespace reelwarden::ui::shell {
using message_level_enum::MessageLevel;
}  // namespace reelwarden::ui::shell
