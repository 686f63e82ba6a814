/*
 * Checks the object that stands between the Ingest window's QML and its controller, without
 * loading the window. The controller pushes values in through setters and row models, and QML
 * reads them as properties; what the user does comes back through slots such as on_drop, which may
 * be unset. The tests cover the starting values, which properties QML may write, how a drag's text
 * and URLs are sorted into a DragData, and the picture shown during a drag. Most use a state built
 * directly by the fixture; the last one takes the instance that belongs to a QML engine.
 */
#include "ui/ingest/ingest_window_state.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "desktop/qt_text.h"
#include "platform/desktop_words.h"
#include "support/gui_application.h"
#include "ui/window_host.h"

namespace reelwarden::ui::ingest {
namespace {

// gtest builds a new fixture for each test, so values and slots set in one test never reach the
// next.
class IngestWindowStateTest : public ::testing::Test {
protected:
    void SetUp() override { testing::gui_application(); }
    IngestWindowState state{nullptr};
};

// Reads by name through the meta-object, as QML does. An unknown name gives an invalid QVariant,
// which the caller can tell from a property that merely holds an empty value; dynamic properties
// are not looked at.
QVariant read(const QObject& object, const char* name) {
    const int at = object.metaObject()->indexOfProperty(name);
    return at < 0 ? QVariant() : object.metaObject()->property(at).read(&object);
}

TEST_F(IngestWindowStateTest, StartsWithTheWindowsDefaults) {
    struct Case {
        const char* name;
        QVariant value;
    };
    const QString none;
    // Not all defaults are zero or empty: the three counts start at -1, so a real count of 0
    // differs from one not yet set, and the copy switches, `incremental` and `unmount_after` start
    // on. A new property with a default needs a row here.
    const std::vector<Case> cases = {
        {"has_source", false},
        {"source_kind", 0},
        {"source_name", none},
        {"source_label", none},
        {"source_is_volume", false},
        {"source_is_new", false},
        {"source_scope", "Whole card"},
        {"source_folder", none},
        {"source_folders", QStringList()},
        {"source_summary", none},
        {"source_detail", none},
        {"photo_count", -1},
        {"video_count", -1},
        {"audio_count", -1},
        {"photos_label", "Photos"},
        {"video_label", "Video"},
        {"audio_label", "Audio"},
        {"photo_files", none},
        {"video_files", none},
        {"audio_files", none},
        {"has_primary", false},
        {"primary_name", none},
        {"primary_folder", none},
        {"primary_is_folder", false},
        {"primary_is_cloud", false},
        {"primary_free", none},
        {"primary_on_volume", false},
        {"primary_volume", none},
        {"primary_recent_folders", QStringList()},
        {"has_backup", false},
        {"backup_name", none},
        {"backup_folder", none},
        {"backup_is_folder", false},
        {"backup_is_cloud", false},
        {"backup_free", none},
        {"backup_on_volume", false},
        {"backup_volume", none},
        {"backup_warning", none},
        {"copy_photos", true},
        {"copy_video", true},
        {"copy_audio", true},
        {"incremental", true},
        {"verification", 2},
        {"photo_filter", 0},
        {"locked_filter", 0},
        {"apply_template", false},
        {"open_mode", 0},
        {"open_in_background", false},
        {"unmount_after", true},
        {"options_saved", false},
        {"project_name", none},
        {"plan_summary", none},
        {"plan_hint", none},
        {"template_error", none},
        {"clock_warning", 0},
        {"clock_title", none},
        {"clock_detail", none},
        {"device_warning", none},
        {"busy", false},
        {"status_text", none},
        {"jobs_active", false},
        {"jobs_text", "No jobs running"},
        {"uploads_failed", false},
        {"reveal_label", "Show in File Manager"},
        {"options_open", false},
        {"template_open", false},
        {"health_open", false},
        {"time_shift_open", false},
        {"template_kind", 0},
        {"health_name", none},
        {"health_path", none},
        {"health_measured", false},
        {"health_checking", false},
        {"speed_test_running", false},
        {"speed_test_progress", 0.0},
        {"speed_test_status", none},
        {"volume_drag_image", none},
        {"volume_drag_hotspot_x", 0},
        {"volume_drag_hotspot_y", 0},
        {"pressed_volume", none},
        {"volume_dragging", false},
        {"template", QVariant::fromValue(templates::TemplateRowValue())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant value = read(state, c.name);
        // Checked first and fatally, so a renamed property is reported as missing and not as a
        // wrong value.
        ASSERT_TRUE(value.isValid()) << "no such property";
        EXPECT_EQ(value, c.value) << value.toString().toStdString();
    }
    // The models cannot be compared with a plain value, so they are read through their common base
    // and checked for having no rows. A property of another type would give a null pointer and
    // stop the test.
    for (const char* model : {"volumes", "preview_rows", "destination_warnings", "health_rows", "time_shift_groups"}) {
        SCOPED_TRACE(model);
        auto* rows = read(state, model).value<RowListModelBase*>();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->count(), 0);
    }
}

// The first check ties the label to the platform's shared constant, the second pins its wording,
// so a change to the constant shows up here as well.
TEST_F(IngestWindowStateTest, RevealLabelIsThePlatformsWord) {
    EXPECT_EQ(state.reveal_label(), desktop::qt_text(platform::show_in_file_manager_label));
    EXPECT_EQ(state.reveal_label(), "Show in File Manager");
}

// The window writes only the options, the Project field and the drag state; the rest is the
// controller's, and an unchanged value wakes no binding.
TEST_F(IngestWindowStateTest, WindowWritesOnlyTheTwoWayValues) {
    // The full list of what QML may assign. Making another property writable, or one of these
    // read-only, fails the loop below until the list agrees.
    const QStringList two_way = {"copy_photos",     "copy_video",         "copy_audio",    "incremental",
                                 "verification",    "photo_filter",       "locked_filter", "apply_template",
                                 "open_mode",       "open_in_background", "unmount_after", "project_name",
                                 "volume_dragging", "pressed_volume",     "template"};
    const QMetaObject& meta = *state.metaObject();
    // Starts at the class's own first property; QObject's objectName comes before it, is writable
    // and would break the comparison.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        EXPECT_EQ(property.isWritable(), two_way.contains(QString::fromLatin1(property.name())));
    }
    // Both writes succeed, yet the second brings the same text and must not signal again: two
    // writes, one change.
    QSignalSpy changed(&state, &IngestWindowState::project_name_changed);
    ASSERT_TRUE(state.setProperty("project_name", QStringLiteral("Feature")));
    ASSERT_TRUE(state.setProperty("project_name", QStringLiteral("Feature")));
    EXPECT_EQ(state.project_name(), "Feature");
    EXPECT_EQ(changed.count(), 1);
    // The controller's setters keep the same rule, though `busy` cannot be written from QML.
    QSignalSpy busy(&state, &IngestWindowState::busy_changed);
    state.set_busy(true);
    state.set_busy(true);
    EXPECT_EQ(busy.count(), 1);
}

// With no slot set, a question is answered with false or an empty text. The last four calls give
// nothing to compare; the test passes if they simply return.
TEST_F(IngestWindowStateTest, WithoutSlotsNothingHappensAndDropsAreRefused) {
    const QList<QUrl> folder = {QUrl::fromLocalFile("/media/card")};
    EXPECT_FALSE(state.accepts_drop(0, QStringLiteral("reelwarden-volume:/media/card"), {}));
    EXPECT_FALSE(state.accepts_drop(1, QString(), folder));
    EXPECT_EQ(state.drag_text(QStringLiteral("/media/card")), QString());
    state.drop(0, QString(), folder);
    state.volume_action(QStringLiteral("/media/card"), QStringLiteral("eject"));
    state.start();
    state.close_requested();
}

// The rule behind the table: text that only repeats the URLs is dropped and the files stay, while
// text that says anything else is kept beside them. Without URLs `files` is nullopt; with URLs of
// which none is local, as in the remote case, it is an empty list.
TEST_F(IngestWindowStateTest, DropsBecomeTextOrFiles) {
    using Paths = std::vector<std::filesystem::path>;
    const QUrl folder = QUrl::fromLocalFile("/home/ann/Shoot day 2");
    const QUrl other = QUrl::fromLocalFile("/home/ann/b.mov");
    // %20 is a space, but %E9 alone is not valid UTF-8. Going through a QString path would lose
    // that byte, so the expected path is written with \xE9 itself.
    const QUrl latin1 = QUrl::fromEncoded("file:///home/ann/Tournage%20%E9t%E9");
    struct Case {
        const char* name;
        QString text;
        QList<QUrl> urls;
        DragData expected;
    };
    const std::vector<Case> cases = {
        {"volume payload", "reelwarden-volume:/media/CARD", {}, {"reelwarden-volume:/media/CARD", std::nullopt}},
        {"cloud payload", "reelwarden-cloud:acc-2", {}, {"reelwarden-cloud:acc-2", std::nullopt}},
        {"folder url with the url as text",
         folder.toString(),
         {folder},
         {std::nullopt, Paths{"/home/ann/Shoot day 2"}}},
        {"folder url with its encoded url as text",
         QString::fromUtf8(folder.toEncoded()) + "\r\n",
         {folder},
         {std::nullopt, Paths{"/home/ann/Shoot day 2"}}},
        {"folder url with its path as text",
         "/home/ann/Shoot day 2",
         {folder},
         {std::nullopt, Paths{"/home/ann/Shoot day 2"}}},
        {"two urls echoed",
         folder.toString() + "\n" + other.toString(),
         {folder, other},
         {std::nullopt, Paths{"/home/ann/Shoot day 2", "/home/ann/b.mov"}}},
        {"one file url without text", {}, {other}, {std::nullopt, Paths{"/home/ann/b.mov"}}},
        // A name that is not UTF-8 comes percent-encoded: the path keeps its bytes.
        {"latin-1 name", {}, {latin1}, {std::nullopt, Paths{"/home/ann/Tournage \xE9t\xE9"}}},
        {"latin-1 name with its url as text",
         latin1.toString(),
         {latin1},
         {std::nullopt, Paths{"/home/ann/Tournage \xE9t\xE9"}}},
        {"foreign text with files", "hello", {folder}, {"hello", Paths{"/home/ann/Shoot day 2"}}},
        {"text naming another path",
         "/home/ann/elsewhere",
         {folder},
         {"/home/ann/elsewhere", Paths{"/home/ann/Shoot day 2"}}},
        {"remote url", {}, {QUrl("https://example.org/a")}, {std::nullopt, Paths{}}},
        {"nothing", {}, {}, {}},
    };
    // Every case runs on every role, because the sorting into text and files must not depend on
    // the slot.
    for (int role : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on role " + std::to_string(role));
            std::vector<std::pair<int, DragData>> asked, dropped;
            // Refusing role 0 and accepting 1 and 2 shows that the slot's answer is passed back as
            // it is. Both slots are set anew for each case since they write to that case's own
            // vectors.
            state.on_accepts_drop = [&](int r, const DragData& data) {
                asked.emplace_back(r, data);
                return r != 0;
            };
            state.on_drop = [&](int r, const DragData& data) { dropped.emplace_back(r, data); };
            EXPECT_EQ(state.accepts_drop(role, c.text, c.urls), role != 0);
            // Called for role 0 as well, though that was just refused: drop() hands its data on
            // without asking, so holding back a refused drop is up to the window.
            state.drop(role, c.text, c.urls);
            // Fatal, because the checks below index the first element.
            ASSERT_EQ(asked.size(), 1u);
            ASSERT_EQ(dropped.size(), 1u);
            EXPECT_EQ(asked[0].first, role);
            EXPECT_EQ(dropped[0].first, role);
            EXPECT_EQ(asked[0].second.text, c.expected.text);
            EXPECT_EQ(asked[0].second.files, c.expected.files);
            EXPECT_EQ(dropped[0].second, c.expected);
        }
    }
}

// QML caches images by URL, so a second picture under the same URL could show the first one again.
// Each new picture therefore has to change the URL.
TEST_F(IngestWindowStateTest, EachDragPictureHasItsOwnUrl) {
    QQmlEngine engine;
    state.serve_drag_pictures(engine);
    // The engine hands back the base class of image providers; requestImage belongs to
    // QQuickImageProvider, hence the cast. The engine owns the provider.
    auto* provider = dynamic_cast<QQuickImageProvider*>(engine.imageProvider(QStringLiteral("ingest-drag")));
    ASSERT_NE(provider, nullptr);

    QImage red(124, 128, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(60, 40, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    state.set_volume_drag_picture(red);
    const QString first = state.volume_drag_image();
    state.set_volume_drag_picture(blue);
    const QString second = state.volume_drag_image();
    EXPECT_TRUE(first.startsWith("image://ingest-drag/"));
    EXPECT_NE(first, second);
    QSize size;
    const QImage served = provider->requestImage(second.section('/', 3), &size, {});
    EXPECT_EQ(size, QSize(60, 40));
    EXPECT_EQ(served.pixelColor(3, 3), QColor(Qt::blue));

    // A null picture clears the URL, so the window has nothing left to show.
    state.set_volume_drag_picture(QImage());
    EXPECT_EQ(state.volume_drag_image(), QString());
}

TEST_F(IngestWindowStateTest, QmlOfTheWindowSeesItsOwnState) {
    QQmlEngine engine;
    prepare_engine(engine);
    // This is the engine's own instance, not the fixture's `state`; the QML below resolves
    // IngestWindowState to it.
    IngestWindowState& own = window_global<ui::ingest::IngestWindowState>(engine);
    own.set_source_name(QStringLiteral("A001"));
    own.preview_rows().set_rows({PreviewRow{.kind = 1, .label = "Video", .template_text = "Video template"}});
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Reelwarden\nQtObject {"
        " property string name: IngestWindowState.source_name;"
        " property int rows: IngestWindowState.preview_rows.count;"
        " function write() { IngestWindowState.copy_video = false } }",
        QUrl());
    // create() leaves ownership with the caller. Declared after the engine and the component, the
    // object is destroyed before both.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("name").toString(), "A001");
    EXPECT_EQ(object->property("rows").toInt(), 1);
    QMetaObject::invokeMethod(object.get(), "write");
    EXPECT_FALSE(own.copy_video());
    // Set after the object was created, so it shows that the binding follows the change signal and
    // was not read just once.
    own.set_source_name(QStringLiteral("B002"));
    EXPECT_EQ(object->property("name").toString(), "B002");
}

}  // namespace
}  // namespace reelwarden::ui::ingest
