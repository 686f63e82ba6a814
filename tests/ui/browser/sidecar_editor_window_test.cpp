// The Metadata tab's editor, as the loupe window shows it, over the browser controller: typing a scene
// and a keyword into a JPEG's fields and pressing Save writes a sidecar that ExifTool reads back; in a
// read-only folder (a read-only bind mount, as root) the read-only note shows and Save is disabled.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/gui_test_main.h"
#include "support/read_only_bind.h"
#include "ui/window_host.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

const char* const scene = R"(
import QtQuick
import QtQuick.Window
import Reelwarden
Window {
    width: 400
    height: 1500
    visible: true
    SidecarEditor { objectName: "editor"; anchors.fill: parent }
}
)";

// The first item below `root` named `name`, in the order of the item tree.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

// The application is main's (synthetic input must not outlive Qt's globals), so not AppTest's.
class SidecarEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_program("ffmpeg") || !testing::have_program("exiftool"))
            GTEST_SKIP() << "needs ffmpeg and exiftool";
        settings->cache.location = StoredPath(dir / "cache");
        pool = start_exiftool();
        testing::write_file(dir / "Scene.qml", scene);
        host = std::make_unique<WindowHost>(QUrl::fromLocalFile(QString::fromStdString((dir / "Scene.qml").string())));
    }
    // The editor lets go of the controller's state before the controller goes, then the window goes.
    void TearDown() override {
        if (editor) editor->setProperty("state", QVariant::fromValue<QObject*>(nullptr));
        app.reset();
        host.reset();
    }
    // The controller over the window's globals, the editor on its loupe state, a JPEG of `folder` shown.
    void show(const fs::path& folder) {
        auto built = app_build(AppInputs{host->globals(), nullptr, settings, std::nullopt, pool, start_caches(settings->cache)});
        ASSERT_TRUE(built) << built.error();
        app = *built;
        auto loaded_window = host->window();
        ASSERT_TRUE(loaded_window) << loaded_window.error();
        window = *loaded_window;
        editor = find_item(window->contentItem(), QStringLiteral("editor"));
        ASSERT_TRUE(editor);
        editor->setProperty("state", QVariant::fromValue<QObject*>(&app->loupe_window()));
        app->open_folder(folder, false);
        ASSERT_TRUE(process_until([&] { return !app->sheets().front().loading; }, 20000));
        app->loupe_item() = LoupeState{{0}, 0, app->sheets().front().id};
        app->loupe_window().select_side_tab(1);
        app->open_in_loupe(0);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QQuickItem* input_of(const std::string& key) {
        const auto keys = app->field_row_keys();
        const auto row = std::find(keys.begin(), keys.end(), std::optional(key)) - keys.begin();
        QQuickItem* entry = find_item(editor, QStringLiteral("entry %1").arg(row));
        return entry ? find_item(entry, QStringLiteral("input")) : nullptr;
    }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    // The input takes the keys, as after a click in a window the desktop has activated.
    void focus(QQuickItem* input) {
        ASSERT_TRUE(input);
        input->forceActiveFocus(Qt::MouseFocusReason);
        ASSERT_EQ(window->activeFocusItem(), input);
    }
    void type(std::string_view text) {
        for (const char c : text) QTest::keyClick(window, c);
    }
    QQuickItem* named(const char* name) { return find_item(editor, QString::fromLatin1(name)); }

    static std::shared_ptr<ExifToolCell> start_exiftool() {
        auto started = ExifToolPool::start({"exiftool"});
        if (!started) return nullptr;
        auto cell = std::make_shared<ExifToolCell>();
        cell->set(*started);
        return cell;
    }

    testing::TempDir dir;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<ExifToolCell> pool;
    std::unique_ptr<WindowHost> host;
    std::shared_ptr<App> app;
    QQuickWindow* window = nullptr;
    QQuickItem* editor = nullptr;
};

TEST_F(SidecarEditorWindowTest, TypingASceneAndAKeywordThenSaveWritesTheSidecar) {
    ASSERT_TRUE(pool);
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    ASSERT_NO_FATAL_FAILURE(show(dir / "a"));
    EXPECT_FALSE(named("save")->isEnabled());

    focus(input_of("scene"));
    type("dawn");
    focus(input_of("keywords"));
    type("sunset,");
    ASSERT_TRUE(process_until([&] { return app->loupe_window().unsaved_count() == 2; }, 5000));
    EXPECT_TRUE(named("unsaved_note")->isVisible());
    EXPECT_FALSE(named("read_only_note")->isVisible());
    QQuickItem* save = named("save");
    ASSERT_TRUE(process_until([&] { return save->isEnabled(); }, 5000));

    click(save);
    ASSERT_TRUE(process_until([&] { return app->loupe_window().unsaved_count() == 0; }, 5000));
    xmp::FieldMap read;
    ASSERT_TRUE(process_until([&] {
        if (!fs::exists(dir / "a" / "A.xmp")) return false;
        auto fields = xmp::read_file_fields(*pool->get(), dir / "a" / "A.xmp");
        if (fields) read = *fields;
        return fields && read["scene"] == "dawn";
    }, 20000)) << read["scene"];
    EXPECT_EQ(read["keywords"], "sunset");
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(SidecarEditorWindowTest, AReadOnlyFolderShowsTheNoteAndSaveStaysDisabled) {
    ASSERT_TRUE(pool);
    if (!testing::running_as_root()) GTEST_SKIP() << "a read-only bind mount needs root";
    ASSERT_TRUE(make_jpegs(dir / "media", {"A.JPG"}));
    const testing::ReadOnlyBind bind(dir / "media", dir / "view");
    ASSERT_TRUE(bind.ok());
    ASSERT_NO_FATAL_FAILURE(show(dir / "view"));
    ASSERT_TRUE(process_until([&] { return named("read_only_note")->isVisible(); }, 5000));
    EXPECT_FALSE(input_of("scene")->isEnabled()) << "the fields take no typing";
    EXPECT_FALSE(named("save")->isEnabled());
    EXPECT_FALSE(named("more_save_options")->isEnabled());
    EXPECT_FALSE(named("paste")->isEnabled());
    EXPECT_FALSE(named("unsaved_note")->isVisible());
    click(named("save"));
    app->on_exit();
    EXPECT_FALSE(fs::exists(dir / "media" / "A.xmp"));
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
