// Deleting the selected items with their sidecars: into a private Trash, permanently once confirmed,
// and back into the sheet with the failures listed when a read-only volume refuses.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <fstream>

#include "app_fixture.h"
#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"

namespace reelwarden::ui::browser {
namespace {

using reelwarden::testing::process_until;

// Each test drives a whole controller on real files, with the dialogs replaced by recorders. A
// message or question lands in a vector, and the test plays the user by calling the stored answer
// with true or false. The sheet drops its items at once, while the files are dealt with later, so
// the tests check the sheet directly but wait for a status text or message before they look at the
// disk.
class AppDeleteTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the rest of the setup runs.
        if (IsSkipped()) return;
        fs::create_directories(trash_home);
        dialogs.message = [this](const shell::Message& message) { messages.push_back(message); };
        dialogs.confirm = [this](const shell::Confirmation& confirmation, std::function<void(bool)> handler) {
            confirmations.push_back(confirmation);
            // Kept rather than called, so a test can look at the sheet before it answers. A later
            // question replaces the handler of the earlier one.
            answer = std::move(handler);
        };
    }
    void select(BrowserController& app, std::initializer_list<int> positions) {
        // The last argument makes each click toggle its item and leave the others alone, so a
        // position that is already selected drops out of the selection.
        for (const int position : positions) app.browser_window().click_select(position, false, true);
    }
    bool status_is(const std::string& text) {
        // Only the end of the status text is compared, so other text may stand before it.
        return process_until([&] { return window_state().status_text().toStdString().ends_with(text); }, 20000);
    }

    // Has to stay above the guard for XDG_DATA_HOME, whose initializer reads it: members are
    // initialized in the order they are declared.
    fs::path trash_home = dir / "home" / ".local" / "share";
    reelwarden::testing::EnvGuard home{"HOME", (dir / "home").string()};
    reelwarden::testing::EnvGuard data{"XDG_DATA_HOME", trash_home.string()};
    std::vector<shell::Message> messages;
    std::vector<shell::Confirmation> confirmations;
    std::function<void(bool)> answer;
};

TEST_F(AppDeleteTest, CtrlDeleteMovesTheSelectedItemsAndTheirSidecarsToTheTrash) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG", "C.JPG"}));
    std::ofstream(dir / "a" / "B.xmp") << "<x/>";
    ASSERT_TRUE(reelwarden::testing::ffmpeg("-f lavfi -i sine=f=440:d=1", dir / "a" / "D.WAV"));
    settings->preferences.delete_to_bin = true;
    browser().set_first_visible_row(0);
    browser().set_end_visible_row(1);
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    // Taken before the delete, to pick this sheet's keys out of the pending waveforms below.
    const std::uint32_t id = app->sheets()[0].id;
    select(*app, {0, 1});
    EXPECT_FALSE(browser().key_pressed(QStringLiteral("delete"), false, false));  // without Control: not ours
    // Five files but four items, since B.xmp belongs to B.JPG.
    EXPECT_EQ(app->sheets()[0].items.size(), 4u);
    EXPECT_TRUE(browser().key_pressed(QStringLiteral("delete"), true, false));
    // At once: out of the sheet, and no question asked.
    EXPECT_TRUE(confirmations.empty());
    ASSERT_EQ(app->sheets()[0].items.size(), 2u);
    // Waveform keys hold a position in the sheet, and removing items 0 and 1 moves D.WAV from 3 to
    // 1. A key left at its old position would make at() throw, and one that names C.JPG would fail
    // the check for a sound.
    for (const ItemKey& key : app->browser_window().waveform_pending())
        if (key.first == id) {
            EXPECT_EQ(app->sheets()[0].items.at(key.second).kind, base::MediaKind::Audio);
        }
    // The count is of items: three files move, but B.xmp is not counted.
    ASSERT_TRUE(status_is("Moved 2 photos to the Trash"));
    const fs::path trash = trash_home / "Trash";
    for (const char* name : {"A.JPG", "B.JPG", "B.xmp"}) {
        EXPECT_TRUE(fs::is_regular_file(trash / "files" / name)) << name;
        // The Trash keeps a record for each file under info, named after the whole file name, as
        // in B.xmp.trashinfo.
        EXPECT_TRUE(fs::is_regular_file(trash / "info" / (std::string(name) + ".trashinfo"))) << name;
        EXPECT_FALSE(fs::exists(dir / "a" / name)) << name;
    }
    EXPECT_TRUE(fs::exists(dir / "a" / "C.JPG"));
    // The sound, now item 1 (row 1 of the one-column grid), still gets its waveform.
    ASSERT_TRUE(process_until([&] { return cell(1, 0).has_peaks; }, 20000));
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppDeleteTest, APermanentDeleteAsksFirstAndCancelKeepsEverything) {
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "A.CR2", "B.JPG", "C.JPG"}));
    std::ofstream(dir / "a" / "A.xmp") << "<x/>";
    settings->preferences.delete_to_bin = false;
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    // Four pictures make three items, as A.JPG and A.CR2 share one.
    ASSERT_EQ(app->sheets()[0].items.size(), 3u);
    select(*app, {0});
    app->browser_window().delete_selected();
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].title, "Delete");
    // The three files are A.JPG, A.CR2 and A.xmp.
    EXPECT_EQ(confirmations[0].text,
              "Permanently delete this item? That is 3 files, sidecars included.\n\nThis can't be undone. To use the "
              "Trash instead, turn it on in Preferences \u203A Files & cache.");
    answer(false);
    EXPECT_EQ(app->sheets()[0].items.size(), 3u);
    for (const char* name : {"A.CR2", "A.JPG", "A.xmp"}) EXPECT_TRUE(fs::exists(dir / "a" / name)) << name;

    // Two items of one file each: no sidecar count; confirmed, they are gone for good.
    app->browser_window().click_select(0, false, true);
    // Item 0 was still selected after the cancel. The click above toggled it off, so exactly two
    // items are selected here.
    select(*app, {1, 2});
    app->browser_window().delete_selected();
    ASSERT_EQ(confirmations.size(), 2u);
    EXPECT_TRUE(confirmations[1].text.starts_with("Permanently delete these 2 items?\n\n")) << confirmations[1].text;
    answer(true);
    EXPECT_EQ(app->sheets()[0].items.size(), 1u);
    ASSERT_TRUE(status_is("Deleted 2 photos"));
    EXPECT_FALSE(fs::exists(dir / "a" / "B.JPG"));
    EXPECT_FALSE(fs::exists(dir / "a" / "C.JPG"));
    // No Trash folder was even created, so the files did not go by way of it.
    EXPECT_FALSE(fs::exists(trash_home / "Trash"));
    // An answer for a sheet that has gone since deletes nothing.
    select(*app, {0});
    app->browser_window().delete_selected();
    app->browser_window().close_tab(0);
    answer(true);
    EXPECT_TRUE(fs::exists(dir / "a" / "A.CR2"));
}

// A rating queued just before the delete writes a sidecar; it goes with its item, not left behind.
TEST_F(AppDeleteTest, ASidecarWrittenJustBeforeTheDeleteGoesWithItsItem) {
    if (!reelwarden::testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    ASSERT_TRUE(make_jpegs(dir / "a", {"A.JPG", "B.JPG"}));
    settings->preferences.delete_to_bin = true;
    const auto app = build(real_exiftool());
    app->browser_window().open_folder(dir / "a", false);
    ASSERT_TRUE(loaded(*app));
    select(*app, {0});
    browser().key_pressed(QStringLiteral("4"), false, false);
    browser().key_pressed(QStringLiteral("delete"), true, false);
    ASSERT_TRUE(status_is("Moved 1 photo to the Trash"));
    EXPECT_FALSE(fs::exists(dir / "a" / "A.xmp"));
    // Finding the sidecar here shows that the rating was written and then moved, not just dropped
    // from the queue.
    EXPECT_TRUE(fs::is_regular_file(trash_home / "Trash" / "files" / "A.xmp"));
}

TEST_F(AppDeleteTest, FailuresOnAReadOnlyVolumeBringTheItemsBackAndListEight) {
    if (!reelwarden::testing::running_as_root()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const fs::path volume = dir / "volume";
    fs::create_directories(volume);
    ASSERT_EQ(::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=4m"), 0);
    // The destructor unmounts on every way out, a failed ASSERT included. MNT_DETACH lets that
    // work even while something still holds a file open there.
    struct Unmount {
        fs::path where;
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmount{volume};
    ASSERT_TRUE(make_jpegs(volume, numbered(12)));
    // Remounted only once the pictures are written. Root passes over permission bits, so it takes
    // a read-only mount to make the deletes fail.
    ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    settings->preferences.delete_to_bin = false;
    const auto app = build(without_exiftool());
    app->browser_window().open_folder(volume, false);
    ASSERT_TRUE(loaded(*app));
    app->browser_window().set_all_selected(true);
    app->browser_window().delete_selected();
    ASSERT_EQ(confirmations.size(), 1u);
    answer(true);
    EXPECT_TRUE(app->sheets()[0].items.empty());
    ASSERT_TRUE(process_until([&] { return !messages.empty(); }, 20000));
    // A reference into the vector, good only while no further message arrives, so the event loop
    // must not run again below.
    const shell::Message& message = messages[0];
    EXPECT_EQ(message.level, shell::MessageLevel::Error);
    EXPECT_EQ(message.title, "Some photos were not deleted");
    const std::string head = "12 of 12 photos could not be deleted and are back in the contact sheet.\n\n";
    // Has to be an ASSERT, because the substr below cuts the text at the length of this head.
    ASSERT_TRUE(message.text.starts_with(head)) << message.text;
    // Twelve failures, eight of them listed, leave four for the tail.
    EXPECT_TRUE(message.text.ends_with("\n\u2026and 4 more (see the log).")) << message.text;
    const std::string lines = message.text.substr(head.size());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);  // eight lines, then the tail's own line
    EXPECT_TRUE(lines.starts_with("IMG_0000.JPG: ")) << lines;
    // Back in the sheet, still selected, so the same command can be tried again.
    ASSERT_EQ(app->sheets()[0].items.size(), 12u);
    EXPECT_TRUE(app->sheets()[0].items[0].selected);
    EXPECT_EQ(browser().selected_count(), 12);
}

}  // namespace
}  // namespace reelwarden::ui::browser

REELWARDEN_GUI_TEST_MAIN()
