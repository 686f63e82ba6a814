// Runs the loupe side panels' tst_*.qml files against a real LoupeWindowState. `Fixture.state` is a
// fresh state after each `Fixture.reset()`, with handlers that write every callback into `calls`
// together with the window property the callback is about, as the handler reads it at that moment.
#include <QMetaProperty>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include <memory>
#include <vector>

#include "ui/accessibility.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace reelwarden::testing {

class LoupePanelsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* state READ state NOTIFY state_changed)
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    explicit LoupePanelsFixture(QObject* parent) : QObject(parent) { reset(); }

    QObject* state() const { return state_.get(); }
    QStringList calls() const { return calls_; }

    // A new state with the window's defaults and recording handlers; the old one goes once QML
    // has let go of it.
    Q_INVOKABLE void reset() {
        if (state_) state_.release()->deleteLater();
        state_ = std::make_unique<ui::LoupeWindowState>(nullptr);
        record_callbacks(*state_);
        calls_.clear();
        Q_EMIT state_changed();
        Q_EMIT calls_changed();
    }

    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

    // Replaces the mixer's rows with records made from maps of AudioTrack field names.
    Q_INVOKABLE void set_tracks(const QVariantList& rows) const {
        std::vector<ui::AudioTrack> tracks;
        for (const QVariant& row : rows) {
            ui::AudioTrack track;
            const QVariantMap fields = row.toMap();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                const int at = ui::AudioTrack::staticMetaObject.indexOfProperty(field.key().toUtf8());
                if (at >= 0) ui::AudioTrack::staticMetaObject.property(at).writeOnGadget(&track, field.value());
            }
            tracks.push_back(track);
        }
        state_->mixer_tracks().set_rows(std::move(tracks));
    }

Q_SIGNALS:
    void state_changed();
    void calls_changed();

private:
    // "name argument… | property=value…", the properties read when the handler runs.
    void log(const QString& name, const QVariantList& arguments, const QStringList& properties) {
        QStringList words{name};
        for (const QVariant& argument : arguments) words.append(argument.toString());
        QStringList seen;
        for (const QString& property : properties)
            seen.append(property + '=' + state_->property(property.toUtf8()).toString());
        calls_.append(seen.isEmpty() ? words.join(' ') : words.join(' ') + " | " + seen.join(' '));
        Q_EMIT calls_changed();
    }

    void record_callbacks(ui::LoupeWindowState& state) {
        state.on_speed_changed = [this](int index) { log("speed_changed", {index}, {"speed_index"}); };
        state.on_loop_changed = [this](bool on) { log("loop_changed", {on}, {"loop_enabled"}); };
        state.on_play_audio_changed = [this](bool on) { log("play_audio_changed", {on}, {"play_audio"}); };
        state.on_waveform_view_changed = [this] {
            log("waveform_view_changed", {}, {"waveform_db_scale", "waveform_zoom_index"});
        };
        state.on_zoom_changed = [this] { log("zoom_changed", {}, {"zoom_enabled", "zoom_index"}); };
        state.on_clipping_overlay_changed = [this](int mode) {
            log("clipping_overlay_changed", {mode}, {"clipping_mode"});
        };
        state.on_track_option_changed = [this](int track, bool on) { log("track_option_changed", {track, on}, {}); };
        state.on_track_mute_toggled = [this](int track) { log("track_mute_toggled", {track}, {}); };
        state.on_track_solo_toggled = [this](int track) { log("track_solo_toggled", {track}, {}); };
    }

    std::unique_ptr<ui::LoupeWindowState> state_;
    QStringList calls_;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::LoupePanelsFixture(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_loupe_panels, Setup)

#include "loupe_panels_test_main.moc"
