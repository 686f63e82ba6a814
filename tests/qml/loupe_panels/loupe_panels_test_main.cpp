// Runs the loupe side panels' tst_*.qml files against a real LoupeWindowState. `Fixture.state` is a
// fresh state after each `Fixture.reset()`, with handlers that write every callback into `calls`
// together with the window property the callback is about, as the handler reads it at that moment.
#include <QAccessible>
#include <QMetaProperty>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include <memory>
#include <vector>

#include "ui/accessibility.h"
#include "ui/loupe/loupe_rows.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/window_host.h"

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
        state_ = std::make_unique<ui::loupe::LoupeWindowState>(nullptr);
        record_callbacks(*state_);
        calls_.clear();
        Q_EMIT state_changed();
        Q_EMIT calls_changed();
    }

    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

    // Puts a line of the test's own among the calls, so that their order shows.
    Q_INVOKABLE void note(const QString& line) {
        calls_.append(line);
        Q_EMIT calls_changed();
    }

    // The default action as assistive technology sends it, through the item's accessible interface.
    Q_INVOKABLE bool press_accessible(QQuickItem* item) const {
        QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        if (!accessible || !accessible->actionInterface()) return false;
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // Replace the mixer's rows and the sidecar editor's entries with records made from maps of
    // their field names.
    Q_INVOKABLE void set_tracks(const QVariantList& rows) const {
        state_->mixer_tracks().set_rows(records<ui::loupe::AudioTrack>(rows));
    }
    Q_INVOKABLE void set_fields(const QVariantList& rows) const {
        state_->metadata_fields().set_rows(records<ui::loupe::SidecarFieldRow>(rows));
    }

Q_SIGNALS:
    void state_changed();
    void calls_changed();

private:
    template <typename Row>
    static std::vector<Row> records(const QVariantList& rows) {
        std::vector<Row> out;
        for (const QVariant& row : rows) {
            Row record;
            const QVariantMap fields = row.toMap();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                const int at = Row::staticMetaObject.indexOfProperty(field.key().toUtf8());
                if (at >= 0) Row::staticMetaObject.property(at).writeOnGadget(&record, field.value());
            }
            out.push_back(record);
        }
        return out;
    }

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

    void record_callbacks(ui::loupe::LoupeWindowState& state) {
        state.on_speed_changed = [this](int index) { log("speed_changed", {index}, {"speed_index"}); };
        state.on_loop_changed = [this](bool on) { log("loop_changed", {on}, {"loop_enabled"}); };
        state.on_play_audio = [this](bool on) { log("report_play_audio", {on}, {"play_audio"}); };
        state.on_waveform_view_changed = [this] {
            log("waveform_view_changed", {}, {"waveform_db_scale", "waveform_zoom_index"});
        };
        state.on_zoom_changed = [this] { log("zoom_changed", {}, {"zoom_enabled", "zoom_index"}); };
        state.on_clipping_overlay = [this](int mode) { log("report_clipping_overlay", {mode}, {"clipping_mode"}); };
        state.on_track_option_changed = [this](int track, bool on) { log("track_option_changed", {track, on}, {}); };
        state.on_track_mute_toggled = [this](int track) { log("track_mute_toggled", {track}, {}); };
        state.on_track_solo_toggled = [this](int track) { log("track_solo_toggled", {track}, {}); };
        state.on_histogram_mode_changed = [this](bool rgb) { log("histogram_mode_changed", {rgb}, {"histogram_rgb"}); };
        state.on_copy_fields = [this] { log("copy_fields", {}, {}); };
        state.on_paste_fields = [this] { log("paste_fields", {}, {}); };
        state.on_revert_edits = [this] { log("revert_edits", {}, {}); };
        state.on_save_metadata = [this] { log("save_metadata", {}, {}); };
        state.on_save_metadata_to_selected = [this] { log("save_metadata_to_selected", {}, {}); };
        state.on_field_edited = [this](int field, const QString& text) { log("field_edited", {field, text}, {}); };
        state.on_field_accepted = [this](int field, const QString& text) { log("field_accepted", {field, text}, {}); };
        state.on_field_group_toggled = [this](int entry) { log("field_group_toggled", {entry}, {}); };
        state.on_keywords_entered = [this](int field, const QString& text) {
            log("keywords_entered", {field, text}, {});
        };
        state.on_keyword_suggestion_added = [this](int field, int index) {
            log("keyword_suggestion_added", {field, index}, {});
        };
        state.on_keyword_removed = [this](int field, int position) { log("keyword_removed", {field, position}, {}); };
        // The two with an answer give one the test can tell from the typed text.
        state.on_formatted_field_value = [this](int field, const QString& text) {
            log("formatted_field_value", {field, text}, {});
            return QStringLiteral("<%1>").arg(text);
        };
        state.on_keyword_text_edited = [this](int field, const QString& text) {
            log("keyword_text_edited", {field, text}, {});
            return text.contains(',');
        };
    }

    std::unique_ptr<ui::loupe::LoupeWindowState> state_;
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
