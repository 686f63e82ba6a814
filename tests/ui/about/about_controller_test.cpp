/*
 * Runs the About and licences windows' controller against plain state objects, with hooks that
 * count or record in place of real windows, dialogs and message boxes. A test acts as the user by
 * calling the state objects, the controller answers through the same objects or the hooks, and the
 * test reads both. Time is a variable the tests move by hand, while Qt's event loop runs only
 * where a test waits for a timer or for ExifTool's pool. The licence texts are the real ones, so
 * expected counts are worked out from them and not written down.
 */
#include "ui/about/about_controller.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

#include "about_window/licence_notices.h"
#include "about_window/licence_search.h"
#include "about_window/tool_versions.h"
#include "base/text.h"
#include "exiftool/exiftool.h"
#include "platform/executable_path.h"
#include "support/gui_application.h"
#include "support/log_capture.h"
#include "support/real_exiftool.h"
#include "support/test_support.h"

namespace reelwarden::ui::about {
namespace {

// Receives what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Called by its name, given as a string to setUrlHandler, so it has to stay a slot taking one
    // QUrl. Renaming it here alone would still compile, but no address would arrive.
    void take(const QUrl& url) { urls.push_back(url); }
};

// The order of the members matters: the controller is given the states, the cell and a clock that
// reads now, so it is declared after them, and is destroyed before them. The hooks are filled in
// afterwards, in the constructor's body.
struct Stand {
    AboutWindowState about;
    LicencesWindowState licences;
    // Empty until a test puts a pool in, which is how ExifTool looks while it is still starting.
    std::shared_ptr<exiftool::ExifToolCell> cell = std::make_shared<exiftool::ExifToolCell>();
    int about_shows = 0, licences_shows = 0, about_hides = 0, licences_hides = 0;
    std::optional<std::filesystem::path> chosen;  // what the save dialog answers
    std::vector<std::pair<std::string, std::string>> errors;
    std::chrono::steady_clock::time_point now;  // the controller's clock
    AboutController controller{about, licences, cell, [this] { return now; }};
    Stand() {
        testing::gui_application();
        AboutWindowHooks& hooks = controller.hooks();
        hooks.show_about = [this] { ++about_shows; };
        hooks.hide_about = [this] { ++about_hides; };
        hooks.show_licences = [this] { ++licences_shows; };
        hooks.hide_licences = [this] { ++licences_hides; };
        // With no path chosen the callback is not called, which plays a save dialog the user
        // cancelled.
        hooks.choose_notices_file = [this](std::function<void(std::filesystem::path)> take) {
            if (chosen) take(*chosen);
        };
        hooks.show_error = [this](const std::string& t, const std::string& x) { errors.emplace_back(t, x); };
    }
};

// Flattens each row to "name|version|licence", so one comparison covers the number of tools, their
// order and the three texts.
QStringList names(const RowListModel<AboutToolInfo>& tools) {
    QStringList out;
    for (const AboutToolInfo& row : tools.rows()) out << row.name + "|" + row.version + "|" + row.licence;
    return out;
}

TEST(AboutController, FixedTextsAndToolRows) {
    Stand s;
    EXPECT_EQ(s.about.version(), "1.4.0");
    EXPECT_TRUE(s.about.build_line().startsWith("v1.4.0")) << s.about.build_line().toStdString();
    EXPECT_EQ(s.about.maker_line(), "Made by the Reelwarden authors");
    // The year is checked only up to its first two digits, so the test does not depend on the year
    // of the build.
    EXPECT_TRUE(s.about.copyright_line().startsWith("Copyright \u00A9 20"));
    EXPECT_TRUE(s.about.copyright_line().endsWith(" the Reelwarden authors"));
    EXPECT_EQ(s.about.website(), "");
    EXPECT_EQ(s.about.built_with(), QStringLiteral("Qt %1, LGPL-3.0").arg(qVersion()));
    EXPECT_EQ(s.licences.toolkit_terms(), "www.gnu.org/licenses/lgpl-3.0.html");

    s.controller.show_about_window();
    EXPECT_EQ(s.about_shows, 1);
    // Asked for at run time, because the version depends on the FFmpeg in use. The dash in the
    // other two rows means that no version is known: ExifTool's pool is not up, and the Blackmagic
    // SDK is not in this build.
    const QString ffmpeg = QString::fromStdString(about_window::ffmpeg_version_text());
    EXPECT_EQ(names(s.about.tools()),
              (QStringList{"exiftool|\u2013|Artistic License or GPL", "FFmpeg|" + ffmpeg + "|GPL-2.0-or-later",
                           "Blackmagic RAW SDK|\u2013|Not included in this build"}));
    EXPECT_TRUE(s.about.tools().rows()[0].metadata_hint);
    EXPECT_FALSE(s.about.tools().rows()[1].metadata_hint);
    // Where each was found: nothing of this build lies beside the program.
    EXPECT_EQ(s.about.tools().rows()[0].place, "Starting\u2026");
    // Only the beginning is compared, as the path differs from one machine to the next.
    EXPECT_TRUE(s.about.tools().rows()[1].place.startsWith("The system's, /"))
        << s.about.tools().rows()[1].place.toStdString();
    EXPECT_EQ(s.about.tools().rows()[2].place, "");
    s.about.close();
    EXPECT_EQ(s.about_hides, 1);
}

using AboutControllerWithExifTool = testing::RealExifTool;

// The About window never asks ExifTool: once the pool runs it shows the version the pool started with.
TEST_F(AboutControllerWithExifTool, ShowsTheStartedVersionWithoutACommand) {
    Stand s;
    ASSERT_TRUE(s.cell->set(pool));
    // Taken before either window is shown. An unchanged number afterwards means that neither of
    // them sent the pool a command.
    const auto commands = pool->last_command_number();
    s.controller.show_about_window();
    s.controller.show_licences();
    EXPECT_EQ(pool->last_command_number(), commands);
    EXPECT_EQ(s.about.tools().rows()[0].version, QString::fromStdString(pool->started_version()));
    // Started by its bare name, it is the system's, where the search path found it.
    const auto found = platform::find_on_search_path("exiftool");
    // Has to hold before the path is used below; reading an empty optional would be undefined.
    ASSERT_TRUE(found);
    EXPECT_EQ(s.about.tools().rows()[0].place, QString::fromStdString("The system's, " + found->string()));
    EXPECT_EQ(s.controller.entries()[1].name, "ExifTool " + pool->started_version());
}

// Shown while ExifTool starts, the window's row follows the pool once it is up.
TEST_F(AboutControllerWithExifTool, TheRowFollowsThePoolOnceItIsUp) {
    Stand s;
    s.controller.show_about_window();
    EXPECT_EQ(s.about.tools().rows()[0].version, "\u2013");
    EXPECT_EQ(s.about.tools().rows()[0].place, "Starting\u2026");
    ASSERT_TRUE(s.cell->set(pool));
    // The row changes only once events are processed, so the test runs the event loop until the
    // version appears, for at most 5 seconds. The window is not shown a second time, as the count
    // of shows at the end confirms.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return s.about.tools().rows()[0].version == QString::fromStdString(pool->started_version()); }, 5000))
        << s.about.tools().rows()[0].version.toStdString();
    EXPECT_TRUE(s.about.tools().rows()[0].place.startsWith("The system's, "));
    EXPECT_EQ(s.about_shows, 1);
}

TEST(AboutController, CopiedStaysUntilOneAndAHalfSecondsAfterTheLastCopy) {
    using namespace std::chrono_literals;
    Stand s;
    // Emptied before each copy, so that text left over from an earlier copy cannot make the check
    // pass.
    QGuiApplication::clipboard()->clear();
    s.about.copy_build_line();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Reelwarden 1.4.0 (build " + s.about.build_line() + ")");
    EXPECT_TRUE(s.about.copied());
    s.now += 900ms;
    QGuiApplication::clipboard()->clear();
    s.about.copy_build_line();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Reelwarden 1.4.0 (build " + s.about.build_line() + ")");
    const auto second_copy = s.now;
    struct Case {
        std::chrono::milliseconds after_second_copy;
        bool copied;
    };
    // Times count from the second copy, made 900 ms after the first. At 600 ms the first copy is
    // 1500 ms old, so the note would be gone if the second had not started the time anew. The end
    // is exact: 1499 ms keeps the note, 1500 ms ends it.
    for (const Case& c : {Case{600ms, true}, Case{1000ms, true}, Case{1499ms, true}, Case{1500ms, false}}) {
        SCOPED_TRACE(c.after_second_copy.count());
        s.now = second_copy + c.after_second_copy;
        // Called by hand as the timer would call it. Too early a call must keep the note and leave
        // the timer running for the rest; otherwise the note would never go away.
        s.controller.end_copied_note();
        EXPECT_EQ(s.about.copied(), c.copied);
        EXPECT_EQ(s.controller.copied_timer_active(), c.copied);  // waiting for the rest of the time
    }
}

// The note's own timer ends it once its time has passed.
TEST(AboutController, TheNotesTimerEndsIt) {
    Stand s;
    s.about.copy_build_line();
    EXPECT_TRUE(s.controller.copied_timer_active());
    // Two clocks are at work: the timer fires in real time, but the controller judges by this one.
    // Without the step forward the timer would find no time passed and keep the note.
    s.now += copied_note_time;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.about.copied(); }, 5000));
    EXPECT_FALSE(s.controller.copied_timer_active());
}

TEST(AboutController, AShowClearsCopied) {
    Stand s;
    s.about.copy_build_line();
    ASSERT_TRUE(s.about.copied());
    s.controller.show_about_window();
    EXPECT_FALSE(s.about.copied());
}

TEST(AboutController, TheTimerAfterTheWindowIsGoneChangesNothing) {
    testing::gui_application();
    // Held by pointer, unlike in Stand, because the state has to be destroyed while the controller
    // lives on.
    auto about = std::make_unique<AboutWindowState>();
    LicencesWindowState licences;
    std::chrono::steady_clock::time_point now;
    AboutController controller(*about, licences, nullptr, [&] { return now; });
    about->copy_build_line();
    about.reset();
    now += copied_note_time;
    // The timer may still be due when the window is gone. The call must not touch the destroyed
    // state, and must stop the timer so that it does not fire again.
    controller.end_copied_note();
    EXPECT_FALSE(controller.copied_timer_active());
}

TEST(AboutController, MetadataHintRunsTheStoredHandlerOnly) {
    Stand s;
    {
        // The capture lives only in this block, so it holds the one warning of the call made
        // before a handler was stored.
        const testing::LogCapture log("reelwarden::ui");
        s.about.open_metadata_prefs();  // none stored yet: nothing happens but the warning
        EXPECT_EQ(log.lines(), std::vector<std::string>{"warning: AboutWindowHooks.open_metadata_prefs is not "
                                                        "connected: the window's request does nothing"});
    }
    int opened = 0;
    s.controller.hooks().open_metadata_prefs = [&] { ++opened; };
    s.about.open_metadata_prefs();
    EXPECT_EQ(opened, 1);
}

TEST(AboutController, LinksReachTheDesktopsUrlHandler) {
    Stand s;
    UrlCatcher catcher;
    // The handler is registered for the whole process and takes the place of the desktop's
    // browser, so no page is opened during the test.
    QDesktopServices::setUrlHandler("https", &catcher, "take");
    s.about.open_link("https://example.org/a b");
    // The terms are shown without a scheme, so it is put in front here to make a link of them.
    s.licences.open_link("https://" + s.licences.toolkit_terms());
    QDesktopServices::unsetUrlHandler("https");  // before the catcher goes
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("https://example.org/a b"));  // one address, its blank kept
    EXPECT_EQ(catcher.urls[1].toString(), "https://www.gnu.org/licenses/lgpl-3.0.html");
}

TEST(AboutController, LicencesOpenOnTheProgramWithTheSearchCleared) {
    Stand s;
    // A search left over from earlier. It would hide every row if showing the window did not clear
    // it.
    s.licences.set_search_text("zzz nothing");
    s.controller.show_licences();
    EXPECT_EQ(s.licences_shows, 1);
    EXPECT_EQ(s.licences.search_text(), "");
    EXPECT_EQ(s.licences.selected_id(), "app");
    EXPECT_EQ(s.licences.detail_title(), "Reelwarden 1.4.0");
    EXPECT_EQ(s.licences.detail_variant(), 0);
    const auto& rows = s.licences.licence_rows().rows();
    // Guards the fixed indexes up to 5 used below.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0].heading, "Application");
    EXPECT_EQ(rows[0].licence, "MIT; this build GPL-3.0-or-later");
    // A heading stands on the first row of its group: row 0 opens the application, row 1 the tools
    // and row 5 the libraries.
    EXPECT_EQ(rows[1].heading, "Tools");
    EXPECT_EQ(rows[4].id, "qt");
    EXPECT_EQ(rows[4].name, "Qt " + QString::fromLatin1(qVersion()));
    // Counted from the same notices the window loads, so adding or removing a library does not
    // break the test.
    const std::size_t packages = about_window::distinct_component_count(about_window::load_licence_notices());
    EXPECT_EQ(rows[5].heading,
              QString::fromStdString("C and C++ libraries \u00B7 " + std::to_string(packages) + " packages"));

    s.licences.set_search_text("nothing matches this");
    // Passes the new text on as an edit in the window would. No row is left after it, but the
    // selection is not tied to the visible rows and keeps its entry.
    s.licences.search_edited(s.licences.search_text());
    EXPECT_EQ(s.licences.licence_rows().rows().size(), 0u);
    EXPECT_EQ(s.licences.selected_id(), "app");  // the detail stays

    // Selecting goes by id, so it works although the search still hides every row.
    s.licences.select("qt");
    EXPECT_EQ(s.licences.detail_variant(), 1);
    EXPECT_TRUE(s.licences.detail_text().contains("GNU LESSER GENERAL PUBLIC LICENSE"));
    s.licences.close();
    EXPECT_EQ(s.licences_hides, 1);
}

TEST(AboutController, ShowAllComponentsHoldsForTheSameEntryOnly) {
    Stand s;
    s.controller.show_licences();
    // an entry of the real list with the most names
    const about_window::LicenceEntry* most = nullptr;
    for (const auto& e : s.controller.entries())
        if (e.kind == about_window::LicenceEntryKind::ComponentLicence &&
            (!most || e.components.size() > most->components.size()))
            most = &e;
    ASSERT_NE(most, nullptr);
    const QString id = QString::fromStdString(most->id);
    s.licences.select(id);
    const int count = static_cast<int>(most->components.size());
    // At most 8 names are listed and the rest is given as a number: 11 components would show 8 and
    // "3 more", 5 would show all 5 and 0. The expressions hold for either, whatever the real
    // notices contain.
    EXPECT_EQ(s.licences.detail_components().size(), std::min(count, 8));
    EXPECT_EQ(s.licences.detail_more_count(), std::max(0, count - 8));
    s.licences.show_all_components();
    EXPECT_EQ(s.licences.detail_components().size(), count);
    EXPECT_EQ(s.licences.detail_more_count(), 0);
    // Set only if something had been held back; with 8 names or fewer there is nothing to unfold.
    EXPECT_EQ(s.licences.detail_all_components_shown(), count > 8);
    s.licences.select(id);  // the same entry keeps them all
    EXPECT_EQ(s.licences.detail_components().size(), count);
    // Going to another entry and back folds the list again, unlike selecting the same entry twice.
    s.licences.select("app");
    s.licences.select(id);
    EXPECT_EQ(s.licences.detail_components().size(), std::min(count, 8));
    // An unknown id is ignored and the current entry stays selected.
    s.licences.select("no such entry");
    EXPECT_EQ(s.licences.selected_id(), id);
}

// Each listed text appears once in the saved file.
TEST(AboutController, SavedNoticesHoldEveryTextOnce) {
    Stand s;
    const testing::TempDir dir;
    s.chosen = dir.path() / "notices.txt";
    s.controller.show_licences();
    s.licences.save_notices();
    const std::string saved = testing::read_file(*s.chosen);
    ASSERT_FALSE(saved.empty());
    for (const about_window::Licence& licence : about_window::load_licence_notices().licences) {
        for (const about_window::LicenceText& text : licence.texts) {
            // Rebuilds a section as it should stand in the file: the users joined by commas, a
            // blank line, then the text without its trailing blanks. With the users included, two
            // licences with the same wording but different users remain separate sections.
            const std::string section = "Used by: " + [&] {
                std::string joined;
                for (const auto& c : text.components) joined += (joined.empty() ? "" : ", ") + c;
                return joined;
            }() + "\n\n" + std::string(reelwarden::base::text::trim_end(text.text));
            const auto first = saved.find(section);
            EXPECT_NE(first, std::string::npos) << licence.id;
            // Looks for a second occurrence from one character past the first. Had the first
            // search failed, npos + 1 wraps to 0 and this one searches the whole file again
            // without a find, so only the expectation above fails.
            EXPECT_EQ(saved.find(section, first + 1), std::string::npos) << licence.id;
        }
    }
    EXPECT_TRUE(s.errors.empty());
}

TEST(AboutController, AFailedSaveKeepsTheOldFileAndSaysSo) {
    Stand s;
    const testing::TempDir dir;
    s.chosen = dir.path() / "notices.txt";
    testing::write_file(*s.chosen, "old");
    // A directory under the name of the temporary file makes writing it fail, with no need to
    // change permissions. The old file must come through untouched, so the new text may reach its
    // name only after it was written in full.
    std::filesystem::create_directory(dir.path() / "notices.txt.tmp");
    const testing::LogCapture log("reelwarden::about");
    s.controller.show_licences();
    s.licences.save_notices();
    EXPECT_EQ(testing::read_file(*s.chosen), "old");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].first, "Notices not saved");
    // Only the fixed part is compared, since the reason after the colon is the system's own
    // wording. The user's message and the log line name the same path.
    EXPECT_TRUE(s.errors[0].second.starts_with("Cannot write " + s.chosen->string() + ": ")) << s.errors[0].second;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("error: cannot write " + s.chosen->string() + ": ")) << log.lines()[0];
}

}  // namespace
}  // namespace reelwarden::ui::about

#include "about_controller_test.moc"
