// Opens the loupe's side panels for looking at them: the View tab for a photo, a video and a
// recording, and the Metadata tab with unsaved edits and its save menu open. `loupe_panels_scene
// light` or `dark` shows one scheme, without an argument both; --check loads them and ends, failing
// on any QML warning.
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "support/scene_windows.h"
#include "ui/accessibility.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/window_globals.h"

namespace {

using reelwarden::ui::loupe::AudioTrack;
using reelwarden::ui::loupe::LoupeWindowState;
using reelwarden::ui::loupe::SidecarFieldRow;

// A histogram with a peak in the shadows and one in the highlights, in the chart's 256 x 150 box.
QString curve(double low, double high) {
    // The outline starts in the bottom left corner; y grows downwards, so 150 is the base line and
    // a taller bin has a smaller y.
    QString path = QStringLiteral("M 0 150");
    for (int bin = 0; bin < 256; ++bin) {
        // Two bell curves, centred on bins 60 and 190, the second one wider. With low = 0.8, bin
        // 60 is 140 * 0.8 = 112 high, as the other bell adds almost nothing there, and is drawn at
        // y = 38.0.
        const double a = (bin - 60.0) / 30.0, b = (bin - 190.0) / 40.0;
        const double height = 140 * (low * std::exp(-a * a) + high * std::exp(-b * b));
        // The height is capped at the box, so weights above 1 flatten the peak at the top edge and
        // never give a negative y.
        path += QStringLiteral(" L %1 %2").arg(bin).arg(150 - std::min(height, 150.0), 0, 'f', 1);
    }
    // Back down to the base line before closing, so the filled shape has a flat bottom.
    return path + QStringLiteral(" L 255 150 Z");
}

// Shared by the photo (kind 0) and the video (kind 1). All four curves are filled in, so the chart
// has data in either histogram mode.
void fill_picture(LoupeWindowState& state, int kind) {
    state.set_media_kind(kind);
    state.set_histogram_luminance_path(curve(0.8, 0.6));
    state.set_histogram_red_path(curve(0.5, 0.9));
    state.set_histogram_green_path(curve(0.9, 0.5));
    state.set_histogram_blue_path(curve(0.6, 0.3));
    state.set_zoom_enabled(true);
    state.set_zoom_index(5);
    state.set_zoom_preview_only(true);
    state.set_frame_width(1620);
    state.set_clipping_mode(1);
}

// A plain field row: the section stays empty, which tells it from the group rows that set a
// section and no label.
SidecarFieldRow field(const QString& label, const QString& value, int lines = 1) {
    SidecarFieldRow row;
    row.label = label;
    row.value = value;
    row.lines = lines;
    row.shown = true;
    return row;
}

// The rows form one flat list in which a group row comes before its fields. Slate counts four and
// is followed by four rows; Rights counts three but has none below it and is not set to expanded.
// Between them the fields cover a pair, recent values, a hidden field, keywords and a note of
// three lines.
void fill_sidecar(LoupeWindowState& state) {
    SidecarFieldRow slate;
    slate.section = QStringLiteral("Slate");
    slate.field_count = 4;
    slate.expanded = true;
    SidecarFieldRow scene = field(QStringLiteral("Scene"), QStringLiteral("12A"));
    scene.pairs_with_next = true;
    scene.recent_values = {QStringLiteral("12"), QStringLiteral("11B")};
    SidecarFieldRow take = field(QStringLiteral("Take"), QStringLiteral("3"));
    take.hidden = true;
    SidecarFieldRow keywords = field(QStringLiteral("Keywords"), QStringLiteral("dusk; rain"));
    keywords.is_keywords = true;
    keywords.keywords = {QStringLiteral("dusk"), QStringLiteral("rain")};
    SidecarFieldRow rights;
    rights.section = QStringLiteral("Rights");
    rights.field_count = 3;
    state.metadata_fields().set_rows({slate, scene, take, keywords,
                                      field(QStringLiteral("Note"), QStringLiteral("Boom in shot at the end"), 3),
                                      rights});
    state.set_unsaved_count(2);
    state.set_can_paste(true);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    // Declared outside the setup callback because the QML context keeps plain pointers to these
    // states: they must live until run_scene returns.
    std::vector<std::unique_ptr<LoupeWindowState>> states;
    return reelwarden::testing::run_scene(
        argc, argv, QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/loupe/LoupePanelsScene.qml")),
        [&states](reelwarden::ui::WindowHost& host) {
            // The vector owns each state through a pointer, so these references stay valid when a
            // later emplace_back makes it grow.
            auto& photo = *states.emplace_back(std::make_unique<LoupeWindowState>(nullptr));
            auto& video = *states.emplace_back(std::make_unique<LoupeWindowState>(nullptr));
            auto& audio = *states.emplace_back(std::make_unique<LoupeWindowState>(nullptr));
            fill_picture(photo, 0);
            fill_picture(video, 1);
            video.set_histogram_rgb(true);
            video.set_speed_index(2);
            audio.set_media_kind(2);
            audio.set_waveform_db_scale(true);
            audio.set_waveform_zoom_index(1);
            std::vector<AudioTrack> tracks(3);
            const char* names[] = {"Boom", "Lav 1", "Lav 2"};
            for (int i = 0; i < 3; ++i) {
                tracks[i].index = i;
                tracks[i].name = QString::fromLatin1(names[i]);
            }
            // One track each for the plain, the muted and the soloed look; the soloed one is also
            // switched off under show_and_play.
            tracks[1].muted = true;
            tracks[2].solo = true;
            tracks[2].show_and_play = false;
            audio.mixer_tracks().set_rows(tracks);
            // The Metadata tab is filled through the host's own global state, unlike the three
            // View tabs, whose states are handed over by name below.
            fill_sidecar(host.global<reelwarden::ui::loupe::LoupeWindowState>());
            QQmlContext* context = host.engine().rootContext();
            context->setContextProperty(QStringLiteral("photo_state"), &photo);
            context->setContextProperty(QStringLiteral("video_state"), &video);
            context->setContextProperty(QStringLiteral("audio_state"), &audio);
        },
        [](QQuickWindow& window) {
            // The save menu, as a click on "More save options" opens it.
            if (auto* editor = window.findChild<QQuickItem*>(QStringLiteral("editor")))
                QMetaObject::invokeMethod(editor, "open_save_options");
        });
}
