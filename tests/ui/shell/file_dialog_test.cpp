/*
 * Shows the application's file and folder dialogs through Qt Quick's own implementation and checks
 * what the caller gets back. A request is built by one of the dialog functions, shown from inside
 * a running event loop, and then answered by working the popup found under the owner window:
 * through its properties, by mouse or by key. The answer reaches a callback as an optional path,
 * empty for a cancel, and is mostly gathered in a vector so that a missing or repeated answer
 * shows up as a wrong count. Popups are looked up by class or object name, which works for one
 * open dialog at a time, so the looping tests wait for a popup to go before the next round.
 */
#include "ui/shell/file_dialog.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "desktop/qt_text.h"
#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/log_capture.h"
#include "support/message_window.h"
#include "support/test_support.h"
#include "ui/shell/dialog_window.h"
#include "ui/shell/file_dialogs.h"
#include "ui/style_palette.h"
#include "ui/theme.h"

namespace reelwarden::ui::shell {
namespace {

namespace fs = std::filesystem;

// Qt Quick's own dialog, which opens on a session that offers no portal file chooser: here one without a
// bus at all, where it opens at once. Set before the application first asks for the session bus.
[[maybe_unused]] const bool without_session_bus = [] {
    // Runs during static initialisation, for its side effect. The last argument, 1, replaces an
    // address already inherited from the desktop session; with 0 that address would stay and a
    // portal could answer in place of Qt's dialog.
    return setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1) == 0;
}();

// Reads the path's bytes as UTF-8, so it suits only the plain names used with it; the test with
// odd folder names goes through desktop::file_url instead.
QUrl url_of(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

// Searches the window's descendants by object name and gives null when no dialog is open, which
// the last test relies on.
QObject* open_dialog(QQuickWindow& window) { return window.findChild<QObject*>(QStringLiteral("file_dialog")); }

// The dialog's own popup, where a user picks: Qt Quick's file or folder dialog implementation.
QObject* dialog_popup(QQuickWindow& window) {
    // Matched by class name because these types live in Qt's private headers. The first match is
    // returned, so two popups open under one window could not be told apart.
    for (QObject* object : window.findChildren<QObject*>())
        if (object->inherits("QQuickFileDialogImpl") || object->inherits("QQuickFolderDialogImpl")) return object;
    // Null is a useful answer too: the tests poll for it to learn that a popup has gone.
    return nullptr;
}

// GoogleTest builds a fresh fixture for each test, so files made under one test's folder are not
// seen by the next.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "start");
        // The folder is what the folder dialogs pick, and the file in it is what the file dialogs
        // pick.
        testing::write_file(dir / "chosen" / "file.json", "{}");
    }
    testing::TempDir dir;
};

// One dialog function and the properties its dialog must show once it is open.
struct Case {
    const char* title;
    // Called late, because the table is built before there is an owner window. Makers that take no
    // start folder ignore the second argument.
    std::function<FileDialogRequest(QQuickWindow&, const fs::path& start)> make;
    // False where the maker has no start folder to pass on; the folder shown is then left
    // unchecked.
    bool opens_at_start;
    QStringList filters;  // none for a folder dialog
    int file_mode;        // -1 for a folder dialog, 0 open, 2 save
    QString suggested;    // the save dialog's file name
};

// The metadata entry shows how a suggestion is derived: the folder "/media/A001/" must give "A001
// metadata.csv", so the trailing slash may not lead to an empty name.
const std::vector<Case>& cases() {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const std::vector<Case> all = {
        {"Folder to ingest", [](auto& w, auto& s) { return folder_to_ingest_dialog(w, s); }, true, {}, -1, {}},
        {"Primary destination", [](auto& w, auto& s) { return primary_destination_dialog(w, s); }, true, {}, -1, {}},
        {"Backup destination", [](auto& w, auto& s) { return backup_destination_dialog(w, s); }, true, {}, -1, {}},
        {"Open folder", [](auto& w, auto&) { return open_folder_dialog(w); }, false, {}, -1, {}},
        {"Disk cache location", [](auto& w, auto&) { return disk_cache_location_dialog(w); }, false, {}, -1, {}},
        {"ICC profile",
         [](auto& w, auto&) { return icc_profile_dialog(w); },
         false,
         {"ICC profile (*.icc *.icm)"},
         0,
         {}},
        {"Import settings",
         [](auto& w, auto&) { return import_settings_dialog(w); },
         false,
         {"Settings (*.json)"},
         0,
         {}},
        {"Export settings",
         [](auto& w, auto&) { return export_settings_dialog(w); },
         false,
         {"Settings (*.json)"},
         2,
         "Reelwarden settings.json"},
        {"Export Metadata for Resolve",
         [](auto& w, auto&) { return export_metadata_dialog(w, "/media/A001/"); },
         false,
         {"CSV (*.csv)"},
         2,
         "A001 metadata.csv"},
        {"Save notices",
         [](auto& w, auto&) { return save_notices_dialog(w); },
         false,
         {"Text (*.txt)"},
         2,
         "Reelwarden third-party notices.txt"},
    };
    return all;
}

// Shows each of the ten requests twice, accepted and then cancelled, which makes twenty dialogs on
// a single owner window. A dialog left behind by one round would be found by the next in place of
// its own.
TEST_F(FileDialogTest, EachDialogOpensAsRequestedAndHandsOverItsAnswer) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.title);
        // The same request serves both rounds, so showing it must not use it up.
        const FileDialogRequest request = c.make(*owner.window(), dir / "start");
        // Mode -1 picks the folder "chosen"; modes 0 and 2 pick "chosen/file.json".
        const fs::path chosen = c.file_mode < 0 ? dir / "chosen" : dir / "chosen" / "file.json";
        for (bool accept : {true, false}) {
            std::vector<std::optional<fs::path>> answers;
            // A QPointer turns null when its object is destroyed, so the deletion can be watched
            // without touching a dangling pointer.
            QPointer<QObject> dialog;
            // The loop has to be running before the dialog is shown, or nothing opens. A failed
            // ASSERT in here leaves only the lambda; the test carries on below it, where the count
            // of answers catches the round.
            testing::inside_event_loop([&] {
                show_file_dialog(request, [&](std::optional<fs::path> answer) { answers.push_back(answer); });
                dialog = open_dialog(*owner.window());
                ASSERT_NE(dialog, nullptr);
                EXPECT_TRUE(dialog->property("visible").toBool());
                EXPECT_EQ(dialog->property("title").toString(), QString::fromUtf8(c.title));
                EXPECT_EQ(dialog->property("parentWindow").value<QWindow*>(), owner.window());
                if (c.opens_at_start) {
                    EXPECT_EQ(dialog->property("currentFolder").toUrl(), url_of(dir / "start"));
                }
                if (c.file_mode >= 0) {
                    EXPECT_EQ(dialog->property("nameFilters").toStringList(), c.filters);
                    EXPECT_EQ(dialog->property("fileMode").toInt(), c.file_mode);
                }
                // Only the file name is compared, since these requests set no folder that the test
                // could predict.
                if (c.file_mode == 2) {
                    EXPECT_EQ(dialog->property("acceptLabel").toString(), QStringLiteral("Save"));
                    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), c.suggested);
                }
                EXPECT_TRUE(answers.empty()) << "nothing is answered before the user answers";
                // Picked in the popup and answered from the event loop, as a user would.
                QObject* popup = dialog_popup(*owner.window());
                ASSERT_NE(popup, nullptr);
                EXPECT_TRUE(popup->property("modal").toBool()) << "nothing behind the dialog answers meanwhile";
                // Set on the popup rather than on the dialog, so the choice has to travel from the
                // popup to the dialog and on to the callback. A cancelled round picks nothing.
                if (accept) popup->setProperty(c.file_mode < 0 ? "selectedFolder" : "selectedFile", url_of(chosen));
                // Queued, so the popup closes from the event loop and not inside this call; the
                // wait below lets the call be delivered.
                QMetaObject::invokeMethod(popup, accept ? "accept" : "reject", Qt::QueuedConnection);
                EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); })) << "the dialog is let go";
                EXPECT_EQ(dialog_popup(*owner.window()), nullptr) << "and its popup with it";
            });
            // Has to stop the test on failure, because the next line reads the first element.
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0], accept ? std::optional(chosen) : std::nullopt);
        }
    }
}

// What Qt's dialog paints with: its window's palette, and the path bar that ignores the palette.
struct DialogColours {
    QColor window;
    QColor text;
    QColor highlight;
    QColor highlighted_text;  // on the pale tint of a highlighted row
    // Stays an invalid colour when no path bar is found, which then compares unequal to the
    // expected one.
    QColor path_bar;
    bool operator==(const DialogColours&) const = default;
};

// Reads through the property system, which needs none of Qt's private types. A palette or bar that
// can't be found leaves invalid colours behind, so the comparison fails instead of the test
// crashing.
DialogColours colours_of(QQuickWindow& window, QObject& popup) {
    DialogColours seen;
    if (auto* palette = window.property("palette").value<QObject*>()) {
        seen.window = palette->property("window").value<QColor>();
        seen.text = palette->property("windowText").value<QColor>();
        seen.highlight = palette->property("highlight").value<QColor>();
        seen.highlighted_text = palette->property("highlightedText").value<QColor>();
    }
    for (QObject* bar : popup.findChildren<QObject*>())
        if (bar->inherits("QQuickFolderBreadcrumbBar"))
            if (auto* background = bar->property("background").value<QObject*>())
                seen.path_bar = background->property("color").value<QColor>();
    return seen;
}

// Qt's dialog is the toolkit's own: it paints with the style's accent and backgrounds, never with Theme,
// whose accent a user may have changed.
TEST_F(FileDialogTest, QtsDialogTakesTheToolkitStyleOfItsWindowAndFollowsASchemeSwitch) {
    // The values follow the field order: window, text, highlight, highlighted text, path bar.
    // Highlighted text equals plain text in both schemes, and none of the values is the red set as
    // custom accent below.
    const DialogColours light{QColor(0xFAFAFA), QColor(0x1A1A1A), QColor(0x005FB8), QColor(0x1A1A1A), QColor(0xFFFFFF)};
    const DialogColours dark{QColor(0x1C1C1C), QColor(0xFFFFFF), QColor(0x60CDFF), QColor(0xFFFFFF), QColor(0x2D2D2D)};
    // 2 is light and 1 is dark, as the trace text has it. Starting from both checks the switch in
    // both directions.
    for (int scheme : {2, 1}) {
        SCOPED_TRACE(scheme == 1 ? "dark" : "light");
        testing::DialogWindow owner(scheme);
        ASSERT_NE(owner.window(), nullptr) << owner.error();
        Theme& theme = Theme::of(owner.host().engine());
        // Pure red in both schemes, set before the dialog opens: if the dialog took its accent
        // from Theme, the highlight would come out red and the comparison would fail.
        theme.set_custom_accent_light({QColor(0xFF0000), QColor(0xFF0000), QColor(0xFF0000), QColor(0xFF0000)});
        theme.set_custom_accent_dark({QColor(0xFF0000), QColor(0xFF0000), QColor(0xFF0000), QColor(0xFF0000)});
        theme.set_custom_accent(true);
        testing::inside_event_loop([&] {
            show_file_dialog(open_folder_dialog(*owner.window()), [](auto) {});
            QObject* popup = dialog_popup(*owner.window());
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(colours_of(*owner.window(), *popup), scheme == 1 ? dark : light);
            // The popup stays open across the switch and is read again at once, with no turn of
            // the event loop between, so the new colours must be in place when this call returns.
            owner.host().global<ui::StylePalette>().set_color_scheme(scheme == 1 ? 2 : 1);
            EXPECT_EQ(colours_of(*owner.window(), *popup), scheme == 1 ? light : dark);
            QMetaObject::invokeMethod(popup, "reject", Qt::QueuedConnection);
            // The owner window goes away at the end of the round, so the popup is given time to
            // close first.
            testing::process_until([&] { return dialog_popup(*owner.window()) == nullptr; });
        });
    }
}

// The save dialog's file-name field as a person uses it: a click into it, its text selected and typed
// over, then Save (or Return in the field).
struct TypedName {
    std::string typed;  // none: the suggested name, untouched
    bool with_return;
    // Joined to the start folder with the path operator "/", which keeps a relative name inside
    // that folder and lets an absolute path replace it entirely.
    fs::path answer;  // relative to the dialog's folder, or absolute
};

// Gives the first item with that object name, or null. The names come from the style of Qt's
// dialog, so callers check the result before using it.
QQuickItem* item_named(QObject& popup, const char* name) {
    for (QQuickItem* item : popup.findChildren<QQuickItem*>())
        if (item->objectName() == QLatin1String(name)) return item;
    return nullptr;
}

// Matches on the visible caption. Hidden buttons are passed over, because a click aimed at one
// would land on whatever is shown at that spot.
QQuickItem* button_titled(QObject& popup, const QString& text) {
    for (QQuickItem* item : popup.findChildren<QQuickItem*>())
        if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text && item->isVisible())
            return item;
    return nullptr;
}

void click_item(QQuickWindow& window, QQuickItem& item) {
    // The mouse event goes to the window, which finds the item under the point, so the centre is
    // needed in scene coordinates. An item 80 by 30 placed at (100, 200) is clicked at (140, 215).
    // An item not yet laid out has no useful centre, hence the waits for a width before typing.
    const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

// Types `typed` into the save dialog's file-name field as a user does: a click into it, all of it
// selected, then the keys.
void type_file_name(QQuickWindow& window, QQuickItem& field, const std::string& typed) {
    click_item(window, field);
    // Keys go to whichever item has the focus, so typing waits for the field to get it. A failure
    // here returns from this helper alone, and the caller goes on.
    ASSERT_TRUE(testing::process_until([&] { return field.hasActiveFocus(); }));
    // Selects the suggested name so that the first key replaces it; otherwise the typed text would
    // be inserted into the suggestion.
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    // One key per byte, so the text has to be plain ASCII.
    for (char key : typed) QTest::keyClick(&window, key);
}

TEST_F(FileDialogTest, SaveDialogAnswersWithTheNameTypedIntoIt) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    const fs::path elsewhere = dir / "elsewhere";
    const std::vector<TypedName> cases = {
        {"", false, "Reelwarden settings.json"},
        {"export2.json", false, "export2.json"},
        {"export3.json", true, "export3.json"},
        {"export4", false, "export4.json"},  // the filter's extension, as the suggestion has it
        {"nested/export5.json", false, "nested/export5.json"},
        // A path of its own, not one in the dialog's folder.
        {(elsewhere / "export6.json").string(), false, elsewhere / "export6.json"},
        {(elsewhere / "export7.json").string(), true, elsewhere / "export7.json"},
    };
    // Made beforehand because typed names lead into them. The callback only records the path, so
    // no case leaves a saved file for a later one to run into.
    fs::create_directories(dir / "start" / "nested");
    fs::create_directories(elsewhere);
    for (const TypedName& c : cases) {
        SCOPED_TRACE(c.typed.empty() ? "(suggested)" : c.typed);
        FileDialogRequest request = export_settings_dialog(*owner.window());
        // Set on the finished request, since the function that builds it takes no folder. It gives
        // relative answers a known base.
        request.start_folder = dir / "start";
        std::vector<std::optional<fs::path>> answers;
        testing::inside_event_loop([&] {
            show_file_dialog(request, [&](std::optional<fs::path> answer) { answers.push_back(answer); });
            QObject* popup = dialog_popup(*owner.window());
            ASSERT_NE(popup, nullptr);
            QQuickItem* field = item_named(*popup, "fileNameTextField");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(testing::process_until([&] { return field->isVisible() && field->width() > 0; }));
            if (!c.typed.empty()) {
                type_file_name(*owner.window(), *field, c.typed);
            }
            if (c.with_return) {
                // Return reaches the field only because typing has left the focus there; the cases
                // that use it all type a name.
                QTest::keyClick(owner.window(), Qt::Key_Return);
            } else {
                QQuickItem* save = button_titled(*popup, QStringLiteral("Save"));
                ASSERT_NE(save, nullptr);
                click_item(*owner.window(), *save);
            }
            testing::process_until([&] { return !answers.empty(); });
            // No answer in time: the popup is cancelled so that it does not cover the window in
            // the next case. The cancel then arrives as an empty answer, and the comparison below
            // reports the case.
            if (answers.empty()) QMetaObject::invokeMethod(popup, "reject", Qt::QueuedConnection);
            testing::process_until([&] { return dialog_popup(*owner.window()) == nullptr; });
        });
        ASSERT_EQ(answers.size(), 1u) << "Save answers once";
        // "export4" must come back as start/export4.json, while the absolute export6.json path
        // drops the start folder from this join.
        EXPECT_EQ(answers[0], std::optional(dir / "start" / c.answer));
    }
}

// A move to another folder, as the location field makes it, keeps the name suggested or typed, in an
// empty folder as in one whose first entry is a folder; Save then saves it there.
TEST_F(FileDialogTest, SaveDialogKeepsItsNameInAnotherFolder) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    struct Case {
        const char* name;
        std::string typed;  // none: the suggested name, untouched
        bool with_subfolder;
        QString kept;
    };
    const Case cases[] = {
        {"suggested, empty folder", "", false, QStringLiteral("Reelwarden settings.json")},
        {"suggested, a folder first", "", true, QStringLiteral("Reelwarden settings.json")},
        {"typed, empty folder", "mine.json", false, QStringLiteral("mine.json")},
        {"typed, a folder first", "mine.json", true, QStringLiteral("mine.json")},
    };
    // Numbers the target folders there1 to there4, so that one case's subfolder is not listed in
    // another.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path there = dir / ("there" + std::to_string(++round));
        // Creating "inner" creates its parent as well, so the target folder exists either way.
        fs::create_directories(c.with_subfolder ? there / "inner" : there);
        FileDialogRequest request = export_settings_dialog(*owner.window());
        request.start_folder = dir / "start";
        std::vector<std::optional<fs::path>> answers;
        QString shown;
        testing::inside_event_loop([&] {
            show_file_dialog(request, [&](std::optional<fs::path> answer) { answers.push_back(answer); });
            QObject* popup = dialog_popup(*owner.window());
            ASSERT_NE(popup, nullptr);
            QQuickItem* field = item_named(*popup, "fileNameTextField");
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(testing::process_until([&] { return field->isVisible() && field->width() > 0; }));
            if (!c.typed.empty()) {
                type_file_name(*owner.window(), *field, c.typed);
                QQuickItem* list = item_named(*popup, "fileDialogListView");
                ASSERT_NE(list, nullptr);
                list->forceActiveFocus();  // the field hands its name over as it loses the focus
            }
            popup->setProperty("currentFolder", desktop::file_url(there));
            // The dialog lists the folder and selects in it after a while; the name must outlast that.
            testing::process_until([] { return false; }, 500);
            // Copied while the popup still exists; the comparison happens after it has closed.
            shown = field->property("text").toString();
            QQuickItem* save = button_titled(*popup, QStringLiteral("Save"));
            ASSERT_NE(save, nullptr);
            click_item(*owner.window(), *save);
            testing::process_until([&] { return !answers.empty(); });
            if (answers.empty()) QMetaObject::invokeMethod(popup, "reject", Qt::QueuedConnection);
            testing::process_until([&] { return dialog_popup(*owner.window()) == nullptr; });
        });
        EXPECT_EQ(shown, c.kept) << "the field shows the name in the new folder";
        ASSERT_EQ(answers.size(), 1u) << "Save answers once";
        // The third case expects there3/mine.json: the name typed in the start folder, saved in
        // the folder moved to.
        EXPECT_EQ(answers[0], std::optional(there / desktop::utf8_text(c.kept)));
    }
}

// A web address is forced in as the chosen file. The user must get a message, the log a warning
// and the callback one empty answer.
TEST_F(FileDialogTest, AnAnswerThatIsNoFileHereIsSaidNotTakenForACancel) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    testing::LogCapture log("reelwarden::dialogs");
    std::vector<std::optional<fs::path>> answers;
    QString title, text;
    testing::inside_event_loop([&] {
        show_file_dialog(export_settings_dialog(*owner.window()),
                         [&](std::optional<fs::path> answer) { answers.push_back(answer); });
        QObject* popup = dialog_popup(*owner.window());
        ASSERT_NE(popup, nullptr);
        popup->setProperty("selectedFile", QUrl(QStringLiteral("https://example.org/mine.json")));
        QQuickItem* field = item_named(*popup, "fileNameTextField");
        ASSERT_NE(field, nullptr);
        // Clears the suggested name, so that the address set above is the choice left to accept
        // and not a file name in the current folder.
        field->setProperty("text", QString());
        QMetaObject::invokeMethod(popup, "accept", Qt::QueuedConnection);
        QQuickWindow* message = nullptr;
        // The condition also stores the window it finds, so the pointer is set once the wait
        // succeeds.
        ASSERT_TRUE(testing::process_until([&] { return (message = testing::open_message_window()) != nullptr; }))
            << "a message says so";
        // Title and text are copied before the message is closed and compared after the loop has
        // ended.
        title = message->title();
        if (auto* body = message->findChild<QQuickItem*>(QStringLiteral("message_text")))
            text = body->property("text").toString();
        message->close();
    });
    EXPECT_EQ(title, QStringLiteral("Settings not exported"));
    EXPECT_EQ(text, QStringLiteral("https://example.org/mine.json can't be used: it is not a file on this computer."));
    // Compares the whole vector: exactly one answer, and that one empty.
    EXPECT_EQ(answers, std::vector<std::optional<fs::path>>{std::nullopt}) << "the handler takes it for no answer";
    // Guards the next check, since taking the last element of an empty vector is undefined.
    ASSERT_FALSE(log.lines().empty());
    // The log line carries the level and the action in front, and lacks the full stop that ends
    // the message shown to the user.
    EXPECT_EQ(log.lines().back(),
              "warning: Export settings: https://example.org/mine.json can't be used: it is not a "
              "file on this computer");
}

// The folder dialog's list, by the name its style gives it.
QObject* folder_list(QObject& popup) {
    // Tries the file dialog's name for the list first, then the folder dialog's; null if the style
    // has neither.
    QObject* view = popup.findChild<QObject*>(QStringLiteral("fileDialogListView"));
    return view ? view : popup.findChild<QObject*>(QStringLiteral("folderDialogListView"));
}

// The rows of the folder dialog's list, as the user reads them.
QStringList listed_names(QObject& popup) {
    QStringList names;
    QObject* view = folder_list(popup);
    // The view hands its model over as a plain object, so it is cast to the item model. Without a
    // view or a fitting model the result is an empty list, which then fails the caller's
    // comparison.
    auto* model = view ? qobject_cast<QAbstractItemModel*>(view->property("model").value<QObject*>()) : nullptr;
    if (!model) return names;
    // Looks the role's number up by its name, so the test does not depend on how the model numbers
    // its roles.
    const int name_role = model->roleNames().key("fileName");
    // Keeps the model's order, so comparing the names also checks how they are sorted.
    for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 0).data(name_role).toString();
    return names;
}

// Folders whose names are not UTF-8 are listed with their odd bytes escaped, so they read apart, and are
// chosen by their bytes.
TEST_F(FileDialogTest, FoldersWhoseNamesAreNotUtf8AreListedAndOpenedByTheirBytes) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    const fs::path pick = dir / "pick";
    // The literals are split after the escapes because a hex escape swallows every hex digit that
    // follows, and the "d" of "dir" is one. The bytes are not valid UTF-8: E9 opens a multi-byte
    // sequence that "d" can't continue. The second path creates both the E8 folder and the folder
    // inside it.
    for (const char* folder : {"Bad\xE9"
                               "dir",
                               "Bad\xE8"
                               "dir/inner\xFF",
                               "plain", ".hidden"})
        fs::create_directories(pick / folder);
    testing::write_file(pick / "notes.txt", "not a folder");
    FileDialogRequest request = open_folder_dialog(*owner.window());
    request.start_folder = pick;
    std::vector<std::optional<fs::path>> answers;
    testing::inside_event_loop([&] {
        show_file_dialog(request, [&](std::optional<fs::path> answer) { answers.push_back(answer); });
        QObject* popup = dialog_popup(*owner.window());
        ASSERT_NE(popup, nullptr);
        // Three rows: the hidden folder and notes.txt are left out, and E8 sorts before E9. The
        // doubled backslashes stand for a literal backslash, so the user sees the text \xE8 and
        // can tell the two names apart.
        EXPECT_EQ(listed_names(*popup),
                  (QStringList{QStringLiteral("Bad\\xE8dir"), QStringLiteral("Bad\\xE9dir"), QStringLiteral("plain")}));
        // Into the second folder, as a double click goes, and out again, as the path bar does.
        QObject* view = folder_list(*popup);
        ASSERT_NE(view, nullptr);
        // Rows count from 0, so this is the E9 folder. Making a row current must select its folder
        // without moving into it, and the URL must carry the original byte, not the escaped text.
        view->setProperty("currentIndex", 1);
        EXPECT_EQ(popup->property("selectedFolder").toUrl(), desktop::file_url(pick / "Bad\xE9"
                                                                                      "dir"));
        popup->setProperty("currentFolder", desktop::file_url(pick / "Bad\xE8"
                                                                     "dir"));
        EXPECT_EQ(listed_names(*popup), QStringList{QStringLiteral("inner\\xFF")});
        popup->setProperty("currentFolder", desktop::file_url(pick));
        // Back in the parent, the same three folders must be listed again before a row is chosen
        // by its number.
        EXPECT_EQ(listed_names(*popup).size(), 3);
        // Row 0 is the E8 folder, the one whose bytes the answer is checked against.
        view->setProperty("currentIndex", 0);
        QMetaObject::invokeMethod(popup, "accept", Qt::QueuedConnection);
        EXPECT_TRUE(testing::process_until([&] { return !answers.empty(); }));
    });
    ASSERT_EQ(answers.size(), 1u);
    // An empty answer would make the dereference below undefined, so the test stops here.
    ASSERT_TRUE(answers[0]);
    // Compares raw bytes. Had the name passed through a lossy text conversion, the E8 byte would
    // have been replaced and the folder could not be opened by this path.
    EXPECT_EQ(answers[0]->native(), (pick / "Bad\xE8"
                                            "dir")
                                        .native());
}

TEST_F(FileDialogTest, StartFolderIsKeptOnlyWhenItIsAnExistingFolder) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    // Something that exists but is not a folder, so a check for mere existence would wrongly keep
    // it.
    testing::write_file(dir / "a file", "x");
    struct Start {
        fs::path folder;
        bool kept;
    };
    for (const Start& s : {Start{dir / "start", true}, Start{dir / "deleted", false}, Start{dir / "a file", false}}) {
        SCOPED_TRACE(s.folder.string());
        const FileDialogRequest request = primary_destination_dialog(*owner.window(), s.folder);
        // Read from the request before anything is shown: the folder is judged while the request
        // is built, and an unfit one leaves the field empty.
        EXPECT_EQ(request.start_folder, s.kept ? std::optional(s.folder) : std::nullopt);
    }
}

// The one test that shows a dialog outside inside_event_loop. The call must return without opening
// anything and without calling the handler, so code that shows a dialog can't count on an answer
// in that case.
TEST_F(FileDialogTest, WithoutARunningEventLoopNothingOpensAndTheFailureIsLogged) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    testing::LogCapture log("reelwarden::dialogs");
    bool answered = false;
    show_file_dialog(open_folder_dialog(*owner.window()), [&](auto) { answered = true; });
    EXPECT_EQ(open_dialog(*owner.window()), nullptr);
    EXPECT_FALSE(answered);
    // The whole log is compared, so the failure must be reported once and with nothing beside it.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error: cannot show a dialog: no event loop is running"});
}

}  // namespace
}  // namespace reelwarden::ui::shell

REELWARDEN_GUI_TEST_MAIN()
