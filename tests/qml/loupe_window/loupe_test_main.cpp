// Runs the loupe window's tst_*.qml files. Each engine also gets `Fixture`: pictures, rows handed to
// LoupeWindowState as the controller hands them, key presses sent to a window as the system sends
// them, and a record of the callbacks the window raises. A file turns the recording on with
// Fixture.record(); until then no callback has a handler, as in a fresh window.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>
#include <QtQuickTest>

#include <vector>

#include "support/call_record.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// Fills a row of type Row from a map of its field names.
template <typename Row>
Row row_from(const QVariantMap& fields) {
    Row row;
    const QMetaObject& meta = Row::staticMetaObject;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        if (const int property = meta.indexOfProperty(field.key().toUtf8()); property >= 0)
            meta.property(property).writeOnGadget(&row, field.value());
    return row;
}

template <typename Row>
std::vector<Row> rows_from(const QVariantList& list) {
    std::vector<Row> rows;
    for (const QVariant& fields : list) rows.push_back(row_from<Row>(fields.toMap()));
    return rows;
}

class LoupeFixture : public CallRecord {
    Q_OBJECT
    Q_PROPERTY(bool key_answer MEMBER key_answer_)  // what the key handler answers
public:
    LoupeFixture(ui::loupe::LoupeWindowState& state, QObject* parent) : CallRecord(parent), state_(state) {}

    // A solid picture of that size, standing in for a preview, a frame or a render.
    Q_INVOKABLE QImage image(int width, int height, const QColor& colour) const {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }
    Q_INVOKABLE QImage no_image() const { return {}; }

    // The strip's cards from maps of CellData fields; "thumbnail": [w, h] makes a grey thumbnail.
    Q_INVOKABLE void set_strip(const QVariantList& cards) const {
        std::vector<ui::CellData> rows;
        for (const QVariant& entry : cards) {
            const QVariantMap fields = entry.toMap();
            ui::CellData row = row_from<ui::CellData>(fields);
            if (fields.contains(QStringLiteral("thumbnail"))) {
                const QVariantList size = fields.value(QStringLiteral("thumbnail")).toList();
                row.thumbnail = image(size.value(0).toInt(), size.value(1).toInt(), Qt::gray);
                row.has_thumbnail = true;
            }
            row.peaks.clear();
            for (const QVariant& peak : fields.value(QStringLiteral("peaks")).toList())
                row.peaks.append(peak.toFloat());
            rows.push_back(row);
        }
        state_.strip_items().set_rows(rows);
    }
    Q_INVOKABLE void set_tracks(const QVariantList& tracks) const {
        state_.audio_tracks().set_rows(rows_from<ui::loupe::AudioTrack>(tracks));
    }
    Q_INVOKABLE void set_ticks(const QVariantList& ticks) const {
        state_.waveform_ticks().set_rows(rows_from<ui::loupe::WaveformTick>(ticks));
    }
    // The sidecar editor's entries from maps of SidecarFieldRow fields; set_field changes one in place,
    // as the controller does when a group opens or a value changes.
    Q_INVOKABLE void set_fields(const QVariantList& rows) const {
        state_.metadata_fields().set_rows(rows_from<ui::loupe::SidecarFieldRow>(rows));
    }
    Q_INVOKABLE void set_field(int index, const QVariantMap& fields) const {
        state_.metadata_fields().set_row(index, row_from<ui::loupe::SidecarFieldRow>(fields));
    }
    // Groups as {title, rows: [{label, value}]}.
    Q_INVOKABLE void set_info(const QVariantList& groups) const {
        std::vector<ui::loupe::InfoGroup> rows;
        for (const QVariant& entry : groups) {
            const QVariantMap fields = entry.toMap();
            ui::loupe::InfoGroup group{fields.value(QStringLiteral("title")).toString(), {}};
            for (const QVariant& line : fields.value(QStringLiteral("rows")).toList())
                group.rows.append(row_from<ui::loupe::InfoRow>(line.toMap()));
            rows.push_back(group);
        }
        state_.info_groups().set_rows(rows);
    }

    // A key press as the system delivers it to `window`; true when the window took it.
    Q_INVOKABLE bool press(QObject* window, int key, int modifiers, const QString& text, bool repeat = false) const {
        auto* target = qobject_cast<QWindow*>(window);
        if (!target) return false;
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, repeat);
        QGuiApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    // Installs a handler on every callback of LoupeWindowState that writes each call into `calls`.
    Q_INVOKABLE void record() {
        auto& s = state_;
        s.on_open_item = [this](int index) { log({"open_item", index}); };
        s.on_next_file = [this] { log({"next_file"}); };
        s.on_key_pressed = [this](const QString& key, bool control, bool shift) {
            log({"key_pressed", key, control, shift});
            return key_answer_;
        };
        s.on_side_tab = [this](int index) { log({"report_side_tab", index, state_.side_tab()}); };
        s.on_strip_range_changed = [this](int first, int last) { log({"strip_range_changed", first, last}); };
        s.on_cycle_color_label = [this](int index) { log({"cycle_color_label", index}); };
        s.on_set_item_rating = [this](int index, int rating) { log({"set_item_rating", index, rating}); };
        // The player's callbacks carry what the property holds when they run.
        s.on_play_state_changed = [this] { log({"play_state_changed", state_.is_playing()}); };
        s.on_seek_to_fraction = [this](double fraction) {
            log({"seek_to_fraction", QString::number(fraction, 'f', 3)});
        };
        s.on_seek_to_start = [this] { log({"seek_to_start"}); };
        s.on_speed_changed = [this](int index) { log({"speed_changed", index, state_.speed_index()}); };
        s.on_loop_changed = [this](bool on) { log({"loop_changed", on, state_.loop_enabled()}); };
        s.on_play_audio = [this](bool on) { log({"report_play_audio", on, state_.play_audio()}); };
        s.on_volume = [this](double volume) {
            log({"report_volume", QString::number(volume, 'f', 3), QString::number(state_.volume(), 'f', 3)});
        };
        s.on_timecode_display = [this] { log({"report_timecode_display", state_.timecode_display()}); };
        s.on_track_mute_toggled = [this](int track) { log({"track_mute_toggled", track}); };
        s.on_track_solo_toggled = [this](int track) { log({"track_solo_toggled", track}); };
        s.on_waveform_resized = [this] {
            log({"waveform_resized", QString::number(state_.waveform_aspect(), 'f', 3)});
        };
        s.on_zoom_changed = [this] { log({"zoom_changed", state_.zoom_enabled(), state_.zoom_index()}); };
    }

private:
    ui::loupe::LoupeWindowState& state_;
    bool key_answer_ = false;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        auto& loupe = reelwarden::ui::window_global<reelwarden::ui::loupe::LoupeWindowState>(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::LoupeFixture(loupe, engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_loupe_window, Setup)

#include "loupe_test_main.moc"
#include "support/moc_call_record.cpp"
