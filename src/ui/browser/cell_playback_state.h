#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QImage>
#include <QObject>
#include <QQmlEngine>

#include "ui/handler_slot.h"
#include "ui/state_helpers.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

// Inline playback in contact-sheet cells, written by the inline player; the cells only read it.
class CellPlaybackState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(CellPlaybackState)
    QML_ELEMENT
    QML_SINGLETON
    REELWARDEN_PROPERTY(int, playing_index, -1);  // -1 while no cell plays
    // False while paused, ended or opened paused.
    REELWARDEN_PROPERTY(bool, playing, false);
    REELWARDEN_PROPERTY(double, position, 0);  // 0 to 1 of the clip
    REELWARDEN_PROPERTY(QString, position_text, {});
    REELWARDEN_PICTURE_PROPERTY(frame);  // the latest decoded frame
    REELWARDEN_PROPERTY(bool, has_frame, false);

public:
    explicit CellPlaybackState(QObject* parent) : QObject(parent) {}
    static CellPlaybackState* create(QQmlEngine* qml, QJSEngine*) { return &window_global<CellPlaybackState>(*qml); }

    // Requests of the cells, each with the item's index; the inline player answers through the properties.
    Q_INVOKABLE void toggle_play(int index) const { on_toggle_play(index); }
    Q_INVOKABLE void seek(int index, double fraction) const { on_seek(index, fraction); }
    Q_INVOKABLE void stop(int index) const { on_stop(index); }
    REELWARDEN_HANDLER(on_toggle_play, void(int));
    REELWARDEN_HANDLER(on_seek, void(int, double));
    REELWARDEN_HANDLER(on_stop, void(int));
};

}  // namespace reelwarden::ui::browser
