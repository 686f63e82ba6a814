// Opens the contact sheet with cells in every state, for looking at it: photos with and without
// pictures, video and audio placeholders, a waveform, a hovered cell, selected and circled cells,
// and a clip playing inline with its frame and seek strip. `contact_sheet_scene light|dark`.
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

#include "support/scene_windows.h"
#include "ui/accessibility.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/browser/cell_row_model.h"

using reelwarden::ui::CellData;
using reelwarden::ui::browser::CellRowModel;

namespace {

// A landscape of sky over ground, so that fit and aspect show at a glance.
QImage picture(int width, int height, QColor sky, QColor ground) {
    // The format has no transparency, so nothing behind the cell can show through the picture.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, sky.lighter(130));
    // The stops at 0.6 and 0.61 lie so close that the blend between them reads as a horizon line.
    // In a picture 400 high the sky ends at 240 and the ground begins at 244.
    fill.setColorAt(0.6, sky);
    fill.setColorAt(0.61, ground);
    fill.setColorAt(1, ground.darker(150));
    painter.fillRect(image.rect(), fill);
    painter.setBrush(QColor(0xF5C400));
    painter.setPen(Qt::NoPen);
    // Both radii come from the height, so the disc is round whatever the aspect; if a cell
    // stretched the picture it would turn into an oval. At 600 by 400 the centre is (450, 100) and
    // the radius 40.
    painter.drawEllipse(QPointF(width * 0.75, height * 0.25), height * 0.1, height * 0.1);
    return image;
}

// Kind is 0 for the photos, 1 for the clips and 2 for the sound files below. The index doubles as
// the minute of the capture time: cell 0 reads 14:10 and cell 11 reads 14:21.
CellData cell(int index, int kind, QString name, QString extension) {
    CellData data;
    data.index = index;
    data.kind = kind;
    data.line1 = std::move(name);
    data.line2 = QStringLiteral("2026-12-26 14:%1").arg(10 + index);
    data.line3 = kind == 0 ? QStringLiteral("1/250 · f/4 · ISO 400") : QStringLiteral("1920 × 1080 · 25p");
    data.extension = std::move(extension);
    return data;
}

// The picture and its flag are set together here. A cell that does not pass through this function
// has neither, which is how the waiting photo and the waiting clip get their placeholders.
CellData with_picture(CellData data, QImage image) {
    data.thumbnail = std::move(image);
    data.has_thumbnail = true;
    return data;
}

// Twelve cells in two rows of six, listed in index order so that index = row * 6 + column. The
// scene setup in main relies on this order: it plays index 4 and puts the pointer over the cell at
// index 3.
QList<CellRowModel*> rows() {
    CellData landscape = with_picture(cell(0, 0, "A7S_0001.ARW", "ARW+JPG"), picture(600, 400, 0x6C94C9, 0x4D876B));
    landscape.rating = 3;
    landscape.color_label = 1;
    CellData portrait = with_picture(cell(1, 0, "A7S_0002.ARW", "ARW"), picture(400, 600, 0x8C6CA8, 0xB68F50));
    portrait.selected = true;
    portrait.rating = 5;
    CellData waiting_photo = cell(2, 0, "A7S_0003.JPG", "JPG");
    waiting_photo.circled = true;
    // Nothing in the data marks this cell as hovered; the mouse event sent in main does that.
    CellData hovered = with_picture(cell(3, 1, "C0001.MP4", "MP4"), picture(480, 270, 0x357C78, 0x4D876B));
    hovered.duration = QStringLiteral("00:01:05");
    CellData playing = with_picture(cell(4, 1, "C0002.MP4", "MP4"), picture(480, 270, 0xBE6F72, 0x4D876B));
    playing.duration = QStringLiteral("00:01:05");
    CellData waiting_clip = cell(5, 1, "C0003.MOV", "MOV");
    waiting_clip.duration = QStringLiteral("00:00:12");

    CellData waveform = cell(6, 2, "ZOOM0001.WAV", "WAV");
    waveform.duration = QStringLiteral("00:03:12");
    waveform.has_peaks = true;
    // The product of sine and cosine never exceeds 1 in size, so each peak lies between 0.15 and
    // 0.95: none vanishes and none reaches full height. The first, at i = 0, is exactly 0.15.
    for (int i = 0; i < 64; ++i)
        waveform.peaks.append(float(0.15 + 0.8 * std::abs(std::sin(i * 0.37) * std::cos(i * 0.11))));
    // This recording gets no peaks, so it shows the audio placeholder next to the waveform of the
    // one before.
    CellData sound = cell(7, 2, "ZOOM0002.WAV", "WAV");
    sound.color_label = 3;
    CellData chosen = with_picture(cell(8, 1, "C0004.MP4", "MP4"), picture(480, 270, 0x6C94C9, 0xB68F50));
    chosen.circled = true;
    chosen.selected = true;
    chosen.duration = QStringLiteral("00:00:48");
    CellData labelled = with_picture(cell(9, 0, "A7S_0004.ARW", "ARW+JPG"), picture(600, 400, 0xB68F50, 0x4D876B));
    labelled.color_label = 4;
    labelled.rating = 1;
    CellData square = with_picture(cell(10, 0, "A7S_0005.JPG", "JPG"), picture(500, 500, 0x357C78, 0x8C6CA8));
    square.color_label = 5;
    CellData selected_photo = cell(11, 0, "A7S_0006.ARW", "ARW");
    selected_photo.selected = true;
    return {new CellRowModel({landscape, portrait, waiting_photo, hovered, playing, waiting_clip}),
            new CellRowModel({waveform, sound, chosen, labelled, square, selected_photo})};
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    // The first function fills the state through the host; the second gets the window, because
    // placing the pointer needs window coordinates.
    return reelwarden::testing::run_scene(
        argc, argv,
        QUrl::fromLocalFile(QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/browser/ContactSheetScene.qml")),
        [](reelwarden::ui::WindowHost& host) {
            auto& browser = host.global<reelwarden::ui::browser::BrowserState>();
            browser.set_sort_options({QStringLiteral("Capture time"), QStringLiteral("Filename")});
            // The counts agree with rows(): 12 cells in all, of which 6 are photos, 4 are clips
            // and 2 are sound files. They are set by hand, so a change to the cells needs a change
            // here.
            browser.set_kind_counts({12, 6, 4, 2});
            // Matches the cells with selected set in rows(): indexes 1, 8 and 11.
            browser.set_selected_count(3);
            browser.rows()->set_rows(rows());
            auto& playback = host.global<reelwarden::ui::browser::CellPlaybackState>();
            // Index 4 is C0002.MP4, a clip with a still picture of its own.
            playback.set_playing_index(4);
            playback.set_playing(true);
            // Position is a fraction of the clip. The clip lasts 1:05, or 65 seconds, and 0.4 of
            // that is 26 seconds, the time given as text on the next line.
            playback.set_position(0.4);
            playback.set_position_text(QStringLiteral("00:00:26"));
            // The frame's red and green differ from the cell's thumbnail, so one can see that the
            // playing frame is drawn and not the still picture.
            playback.set_frame(picture(480, 270, 0xE5484D, 0x30A46C));
            playback.set_has_frame(true);
        },
        [](QQuickWindow& window) {
            // The pointer over the fourth cell of the first row.
            const QPointF over(16 + 3 * 172 + 80, 48 + 6 + 70);
            // The point works out to (612, 124) in the window: three columns of 172 are stepped
            // over to reach the fourth cell. With no button held the event is a plain hover.
            QMouseEvent move(QEvent::MouseMove, over, window.mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // The event goes straight to the window, so the real mouse pointer stays where it is.
            QGuiApplication::sendEvent(&window, &move);
        });
}
