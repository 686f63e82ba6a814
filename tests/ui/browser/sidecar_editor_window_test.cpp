// The loupe window's Metadata tab over the browser controller: typing a scene and a keyword into a
// JPEG's fields and pressing Save writes a sidecar that ExifTool reads back; in a read-only folder (a
// read-only bind mount, as root) the read-only note shows and Save is disabled.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "support/read_only_bind.h"
#include "xmp/sidecar_fields.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

// The first item below `root` named `name`, in the order of the item tree.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

class SidecarEditorWindowTest : public AppWithExifTool {
protected:
    // The loupe window open on the first item of `folder`, its Metadata tab chosen.
    void show(const fs::path& folder) {
        ASSERT_TRUE(pool);
        app = build(pool);
        ASSERT_TRUE(app);
        app->browser_window().open_folder(folder, false);
        ASSERT_TRUE(loaded(*app));
        app->loupe().loupe_window().select_side_tab(1);
        app->loupe().open_loupe(0);
        app->loupe().show_loupe_window();
        auto shown = app->loupe_host().window();
        ASSERT_TRUE(shown) << shown.error();
        window = *shown;
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        editor = window->contentItem();
        ASSERT_TRUE(process_until([&] { return named("save") != nullptr; }, 5000)) << "the Metadata tab is shown";
        ASSERT_TRUE(process_until([&] { return !app->sidecar_editor().reading_sidecar(); }, 20000))
            << "the sidecar is read";
    }
    QQuickItem* input_of(const std::string& key) {
        const auto keys = app->sidecar_editor().field_row_keys();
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
    QQuickItem* named(const char* name) { return editor ? find_item(editor, QString::fromLatin1(name)) : nullptr; }

    std::shared_ptr<exiftool::ExifToolCell> pool = real_exiftool();
    std::shared_ptr<BrowserController> app;
    QQuickWindow* window = nullptr;
    QQuickItem* editor = nullptr;
};

TEST_F(SidecarEditorWindowTest, TypingASceneAndAKeywordThenSaveWritesTheSidecar) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG"}));
    ASSERT_NO_FATAL_FAILURE(show(dir / "a"));
    EXPECT_FALSE(named("save")->isEnabled());

    focus(input_of("scene"));
    type("dawn");
    focus(input_of("keywords"));
    type("sunset,");
    ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 2; }, 5000));
    EXPECT_TRUE(named("unsaved_note")->isVisible());
    EXPECT_FALSE(named("read_only_note")->isVisible());
    QQuickItem* save = named("save");
    ASSERT_TRUE(process_until([&] { return save->isEnabled(); }, 5000));

    click(save);
    ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 0; }, 5000));
    xmp::FieldMap read;
    ASSERT_TRUE(process_until(
        [&] {
            if (!fs::exists(dir / "a" / "A.xmp")) return false;
            auto fields = xmp::read_file_fields(*pool->get(), dir / "a" / "A.xmp");
            if (fields) read = *fields;
            return fields && read["scene"] == "dawn";
        },
        20000))
        << read["scene"];
    EXPECT_EQ(read["keywords"], "sunset");
    EXPECT_FALSE(save->isEnabled());
}

// A field shows what is stored after Revert and after a move to another item, a caption's box as a
// line field, also where the stored value is the same empty text as before the typing.
TEST_F(SidecarEditorWindowTest, RevertAndAnotherItemShowTheStoredValue) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    ASSERT_NO_FATAL_FAILURE(show(dir / "a"));
    const auto shown = [&](const std::string& key) {
        QQuickItem* input = input_of(key);
        return input ? input->property("text").toString().toStdString() : std::string("(no field)");
    };
    int next = 1;
    for (const char* key : {"description", "scene"}) {
        SCOPED_TRACE(key);
        focus(input_of(key));
        type("dawn");
        ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 1; }, 5000));
        click(named("revert"));
        ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 0; }, 5000));
        EXPECT_EQ(shown(key), "");

        focus(input_of(key));
        type("dusk");
        ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 1; }, 5000));
        app->loupe().open_in_loupe(next++);  // saves the edit of the item left
        ASSERT_TRUE(process_until([&] { return app->loupe().loupe_window().unsaved_count() == 0; }, 5000));
        ASSERT_TRUE(process_until([&] { return !app->sidecar_editor().reading_sidecar(); }, 20000));
        EXPECT_EQ(shown(key), "") << "the next item has no value of its own";
    }
}

TEST_F(SidecarEditorWindowTest, AReadOnlyFolderShowsTheNoteAndSaveStaysDisabled) {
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
