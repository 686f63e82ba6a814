/*
 * Checks the state objects behind the main window without loading any QML. Properties are read by
 * name through Qt's meta-object system, the way bindings reach them, while signal spies count how
 * often a change is announced. Requests go the other way: a method called on the state runs the
 * handler assigned to it, and the tests record those calls in order. Each test gets a fresh state
 * from the fixture, so the defaults are the starting point everywhere.
 */
#include "ui/browser/browser_window_state.h"

#include <QAbstractItemModelTester>
#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

#include "support/gui_application.h"
#include "ui/browser/browser_state.h"
#include "ui/uploads/uploads_panel_state.h"

namespace reelwarden::ui::browser {
namespace {

// A name that is not a property gives an invalid QVariant, which equals none of the expected
// values. A renamed or removed property therefore fails the comparison instead of passing unseen.
QVariant read(const QObject& object, const char* name) {
    const int at = object.metaObject()->indexOfProperty(name);
    return at < 0 ? QVariant() : object.metaObject()->property(at).read(&object);
}

struct Case {
    const char* name;
    QVariant value;
};

// Uses EXPECT, so one wrong value does not hide the others; the trace adds the property's name to
// the failure.
void expect_values(const QObject& object, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(object, c.name), c.value);
    }
}

class BrowserWindowStateTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture, and with it `state`, before it calls SetUp. The state's
    // constructor therefore must not rely on the application made here.
    void SetUp() override { testing::gui_application(); }
    BrowserWindowState state{nullptr};
};

TEST_F(BrowserWindowStateTest, StartsWithTheWindowsDefaults) {
    expect_values(state, {{"active_tab", -1},
                          {"status_text", QStringLiteral("No project open")},
                          {"banner_text", QString()},
                          {"favorites_sort", 0}});
    // The cast gives null if the property is missing or holds another type; the ASSERT below ends
    // the test before either pointer is used.
    auto* tabs = read(state, "tabs").value<RowListModelBase*>();
    auto* favorites = read(state, "favorite_rows").value<RowListModelBase*>();
    ASSERT_TRUE(tabs && favorites);
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_EQ(favorites->count(), 0);
    // One role for each field of TabRow. A new field changes this count, and the QML delegates
    // reach it by its role name.
    EXPECT_EQ(tabs->roleNames().values().size(), 4);
    EXPECT_TRUE(tabs->roleNames().values().contains("sheet_id"));
    EXPECT_TRUE(favorites->roleNames().values().contains("path"));

    browser::BrowserState browser(nullptr);
    expect_values(browser, {{"current_is_photo", false},
                            {"filter_mode", 0},
                            {"filter_all_checked", true},
                            {"filter_selected_checked", false},
                            {"filter_unselected_checked", false}});
    uploads::UploadsPanelState uploads(nullptr);
    expect_values(uploads, {{"bar_visible", false}, {"notice_visible", false}});
}

TEST_F(BrowserWindowStateTest, OneChangedTabRowReportsOnlyItself) {
    // Watches the model during the whole test and reports signals that do not fit its contents.
    QAbstractItemModelTester tester(&state.tabs(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const std::vector<TabRow> three = {{"/a", "a", 1, 1}, {"/b", "b", 2, 2}, {"/c", "c", 3, 0}};
    state.tabs().set_rows(three);
    // The spies are made after the first set_rows, so the three rows going in are not counted.
    QSignalSpy changed(&state.tabs(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&state.tabs(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(&state.tabs(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&state.tabs(), &QAbstractItemModel::rowsInserted);

    struct Change {
        const char* what;
        TabRow row;
    };
    // The steps build on each other, and each changes just one field of the middle row: tint 2 to
    // 5, title "b" to "b (2)", sheet 2 to 7, path "/b" to "/x". A field left out of the row
    // comparison would give no signal in its step.
    for (const Change& c : {Change{"tint", {"/b", "b", 2, 5}}, Change{"title", {"/b", "b (2)", 2, 5}},
                            Change{"sheet", {"/b", "b (2)", 7, 5}}, Change{"path", {"/x", "b (2)", 7, 5}}}) {
        SCOPED_TRACE(c.what);
        changed.clear();
        std::vector<TabRow> rows = state.tabs().rows();
        rows[1] = c.row;
        state.tabs().set_rows(rows);
        // Must be an ASSERT: the next lines index the first signal, whose two arguments are the
        // first and last changed row. Both being 1 means the neighbours are not redrawn.
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
        EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
    }
    changed.clear();
    state.tabs().set_rows(state.tabs().rows());
    EXPECT_EQ(changed.size(), 0) << "the same rows again change nothing";
    // Even a new path or sheet number counts as an edit in place, never as one row removed and
    // another inserted, which would make the view rebuild its delegate.
    EXPECT_EQ(reset.size() + removed.size() + inserted.size(), 0);
    // Roles count up from Qt::UserRole in field order, so the second one is the title.
    EXPECT_EQ(state.tabs().data(state.tabs().index(1), Qt::UserRole + 1).toString(), QStringLiteral("b (2)"));
}

TEST_F(BrowserWindowStateTest, RequestsWithoutAHandlerDoNothing) {
    // Every request once with no handler, then once with a recording one.
    std::vector<std::string> calls;
    // Shared by both passes, so a request added here is tried with and without its handler. It
    // then also needs a handler and an entry in the expected list below.
    const auto run_all = [&] {
        state.ingest();
        state.open_folder();
        state.close_tab(1);
        state.select_tab(2);
        state.reveal_tab_folder(3);
        state.select_all(false);
        state.rotate(-1);
        state.export_resolve_metadata();
        state.open_preferences(5);
        state.show_about();
        state.quit();
        state.add_favorite();
        state.open_favorite(4);
        state.remove_favorite(5);
        state.report_favorites_sort();
    };
    run_all();
    EXPECT_TRUE(calls.empty());

    // The text is captured by value because the parameter is gone once the handler is returned;
    // only `calls`, which outlives the handlers' use, is captured by reference.
    const auto note = [&calls](std::string text) { return [&calls, text] { calls.push_back(text); }; };
    const auto note_int = [&calls](std::string text) {
        return [&calls, text](int value) { calls.push_back(text + " " + std::to_string(value)); };
    };
    state.on_ingest = note("ingest");
    state.on_open_folder = note("open_folder");
    state.on_close_tab = note_int("close_tab");
    state.on_select_tab = note_int("select_tab");
    state.on_reveal_tab_folder = note_int("reveal_tab_folder");
    // The flag becomes a word, so select_all(false) shows up as "deselect_all".
    state.on_select_all = [&calls](bool select) { calls.push_back(select ? "select_all" : "deselect_all"); };
    state.on_rotate = note_int("rotate");
    state.on_export_resolve_metadata = note("export");
    state.on_open_preferences = note_int("open_preferences");
    state.on_show_about = note("show_about");
    state.on_quit = note("quit");
    state.on_add_favorite = note("add_favorite");
    state.on_open_favorite = note_int("open_favorite");
    state.on_remove_favorite = note_int("remove_favorite");
    state.on_favorites_sort = note("favorites_sort");
    run_all();
    // Compares names, arguments and order at once: a handler wired to the wrong request, a lost
    // argument or a second call would all show. "rotate -1" also proves that the sign survives.
    EXPECT_EQ(calls, (std::vector<std::string>{"ingest", "open_folder", "close_tab 1", "select_tab 2",
                                               "reveal_tab_folder 3", "deselect_all", "rotate -1", "export",
                                               "open_preferences 5", "show_about", "quit", "add_favorite",
                                               "open_favorite 4", "remove_favorite 5", "favorites_sort"}));

    browser::BrowserState browser(nullptr);
    browser.filter_changed();  // no handler: nothing
    int filters = 0;
    browser.on_filter_changed = [&filters] { ++filters; };
    browser.filter_changed();
    EXPECT_EQ(filters, 1);
}

TEST_F(BrowserWindowStateTest, UnchangedValuesWakeNoBindings) {
    QSignalSpy active(&state, &BrowserWindowState::active_tab_changed);
    QSignalSpy banner(&state, &BrowserWindowState::banner_text_changed);
    // -1 and the empty text are already the defaults, so neither setter may signal.
    state.set_active_tab(-1);
    state.set_banner_text(QString());
    EXPECT_EQ(active.size() + banner.size(), 0);
    state.set_active_tab(2);
    state.set_banner_text(QStringLiteral("Metadata unavailable"));
    EXPECT_EQ(active.size(), 1);
    EXPECT_EQ(banner.size(), 1);
}

// The notices of start-up share the banner, each on its own line, none twice.
TEST_F(BrowserWindowStateTest, NoticesShareTheBanner) {
    state.add_notice(QStringLiteral("The settings could not be read."));
    state.add_notice(QStringLiteral("Metadata unavailable."));
    // Repeats the first notice, not the latest one, so the check for duplicates has to look at the
    // whole banner. The empty notice after it must not add a blank line.
    state.add_notice(QStringLiteral("The settings could not be read."));
    state.add_notice(QString());
    EXPECT_EQ(state.banner_text(), QStringLiteral("The settings could not be read.\nMetadata unavailable."));
}

}  // namespace
}  // namespace reelwarden::ui::browser
