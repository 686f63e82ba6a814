#pragma once
// How a fact of the drive-health popup reads as QML names it (`HealthLevel.Bad`): a caution gets the
// info sign, a problem the amber warning.
#include <QObject>
#include <QQmlEngine>

#include "ingest_window/health_texts.h"

namespace reelwarden::ui::ingest::health_level_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(HealthLevel)

enum HealthLevel { Good, Warning, Bad };
Q_ENUM_NS(HealthLevel)

constexpr HealthLevel of(ingest_window::Level level) {
    switch (level) {
        case ingest_window::Level::Good: break;
        case ingest_window::Level::Warning: return Warning;
        case ingest_window::Level::Bad: return Bad;
    }
    return Good;
}

}  // namespace reelwarden::ui::ingest::health_level_enum
