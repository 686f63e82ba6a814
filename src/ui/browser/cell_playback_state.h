#pragma once
// Not default-constructible: Qt 6.4 would then make the singleton itself instead of calling `create`,
// which hands QML the one record of its window.
#include <QImage>
#include <QObject>
#include <QQmlEngine>

#include "ui/handler_slot.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

// Inline playback in contact-sheet cells, written by the inline player; the cells only read it.
class CellPlaybackState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(CellPlaybackState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int playing_index READ playing_index WRITE set_playing_index NOTIFY playing_index_changed)
    // False while paused, ended or opened paused.
    Q_PROPERTY(bool playing READ playing WRITE set_playing NOTIFY playing_changed)
    Q_PROPERTY(double position READ position WRITE set_position NOTIFY position_changed)  // 0 to 1 of the clip
    Q_PROPERTY(QString position_text READ position_text WRITE set_position_text NOTIFY position_text_changed)
    Q_PROPERTY(QImage frame READ frame WRITE set_frame NOTIFY frame_changed)  // the latest decoded frame
    Q_PROPERTY(bool has_frame READ has_frame WRITE set_has_frame NOTIFY has_frame_changed)
public:
    explicit CellPlaybackState(QObject* parent) : QObject(parent) {}
    static CellPlaybackState* create(QQmlEngine* qml, QJSEngine* js);

    int playing_index() const { return playing_index_; }  // -1 while no cell plays
    void set_playing_index(int value) { store(this, playing_index_, value, &CellPlaybackState::playing_index_changed); }
    bool playing() const { return playing_; }
    void set_playing(bool value) { store(this, playing_, value, &CellPlaybackState::playing_changed); }
    double position() const { return position_; }
    void set_position(double value) { store(this, position_, value, &CellPlaybackState::position_changed); }
    QString position_text() const { return position_text_; }
    void set_position_text(const QString& value) {
        store(this, position_text_, value, &CellPlaybackState::position_text_changed);
    }
    QImage frame() const { return frame_; }
    // Every frame is news: its pixels are not compared.
    void set_frame(const QImage& value) {
        frame_ = value;
        Q_EMIT frame_changed();
    }
    bool has_frame() const { return has_frame_; }
    void set_has_frame(bool value) { store(this, has_frame_, value, &CellPlaybackState::has_frame_changed); }

    // Requests of the cells, each with the item's index; the inline player answers through the properties.
    Q_INVOKABLE void toggle_play(int index) const { on_toggle_play(index); }
    Q_INVOKABLE void seek(int index, double fraction) const { on_seek(index, fraction); }
    Q_INVOKABLE void stop(int index) const { on_stop(index); }
    REELWARDEN_HANDLER(on_toggle_play, void(int));
    REELWARDEN_HANDLER(on_seek, void(int, double));
    REELWARDEN_HANDLER(on_stop, void(int));

Q_SIGNALS:
    void playing_index_changed();
    void playing_changed();
    void position_changed();
    void position_text_changed();
    void frame_changed();
    void has_frame_changed();

private:
    int playing_index_ = -1;
    bool playing_ = false;
    double position_ = 0;
    QString position_text_;
    QImage frame_;
    bool has_frame_ = false;
};

}  // namespace reelwarden::ui
