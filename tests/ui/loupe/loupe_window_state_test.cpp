/*
 * Checks LoupeWindowState from both of its sides: the getters, setters and handlers of C++, and
 * the names and calls that QML sees. The plain tests build a state directly and look at defaults,
 * limits and the answers given without handlers. The QML tests write a small window to a temporary
 * directory, let a WindowHost load it and work on the state of that host's engine. Calls then run
 * from QML into the on_ handlers and back, while model rows run from C++ into the window's
 * delegates.
 */
#include "ui/loupe/loupe_window_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gui_application.h"
#include "support/index_table_cases.h"
#include "support/test_support.h"
#include "ui/loupe/loupe_choices.h"
#include "ui/window_host.h"

namespace reelwarden::ui::loupe {
namespace {

// Puts the imports in front of the body, so a test supplies just the Window element. The file name
// is fixed, so a second call with the same dir writes to the same path.
QUrl write_window(const testing::TempDir& dir, const std::string& body) {
    const auto path = dir / "LoupeStateWindow.qml";
    testing::write_file(path, "import QtQuick\nimport QtQuick.Window\nimport Reelwarden\n" + body);
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// gtest builds a new fixture for each test, so each gets its own directory. The GUI application
// has to exist before a test loads a window.
class LoupeWindowStateTest : public ::testing::Test {
protected:
    void SetUp() override { testing::gui_application(); }
    testing::TempDir dir;
};

TEST_F(LoupeWindowStateTest, StartsWithTheWindowsDefaults) {
    LoupeWindowState state(nullptr);
    // The names are the ones QML uses, read through the meta-object. Some values depend on each
    // other: speed_index 1 is the "1×" of speed_choices, and zoom_index 3 stands for the
    // zoom_factor of 1.0. Change such a pair together.
    const std::vector<std::pair<const char*, QVariant>> defaults = {
        {"current_index", 0},
        {"item_count", 0},
        {"file_name", QString()},
        {"file_types", QString()},
        {"media_kind", 0},
        {"clip_info", QString()},
        {"frame_width", 0},
        {"frame_height", 0},
        {"image_width", 0},
        {"image_height", 0},
        {"file_size_kib", 0},
        {"zoom_preview_only", false},
        {"is_playing", false},
        {"position", 0.0},
        {"time_text", QString()},
        {"waveform_view_start", 0.0},
        {"waveform_view_span", 1.0},
        {"waveform_path_width", 1000.0},
        {"unsaved_count", 0},
        {"can_paste", false},
        {"sidecar_read_only", false},
        {"speed_index", 1},
        {"loop_enabled", false},
        {"play_audio", true},
        {"volume", 0.8},
        {"timecode_display", false},
        {"clipping_mode", 0},
        {"zoom_enabled", false},
        {"zoom_index", 3},
        {"zoom_factor", 1.0},
        {"lock_scrolling", false},
        {"histogram_rgb", false},
        {"waveform_aspect", 10.0},
        {"waveform_db_scale", false},
        {"waveform_zoom_index", 0},
        {"side_tab", 0},
        {"zoom_centre_x", 0.5},
        {"zoom_centre_y", 0.5},
        {"list_mode", false},
        {"playback_expanded", true},
        {"waveform_expanded", true},
        {"tracks_expanded", true},
        {"zoom_expanded", true},
        {"highlights_expanded", true},
        {"keyword_suggestions", QStringList()},
        {"speed_choices",
         QStringList{QStringLiteral("½×"), QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("4×")}},
    };
    for (const auto& [name, value] : defaults) {
        const QVariant read = state.property(name);
        // property() gives an invalid QVariant for an unknown name, so a renamed property is
        // reported by name before its value is compared.
        ASSERT_TRUE(read.isValid()) << name << " is not a property";
        EXPECT_EQ(read, value) << name;
    }
    for (const char* image : {"picture", "zoom_picture", "clipping_overlay"})
        EXPECT_TRUE(state.property(image).value<QImage>().isNull()) << image;
    for (const char* path :
         {"histogram_luminance_path", "histogram_red_path", "histogram_green_path", "histogram_blue_path"})
        EXPECT_EQ(state.property(path).toString(), QString()) << path;
    for (const char* model :
         {"strip_items", "info_groups", "metadata_fields", "audio_tracks", "mixer_tracks", "waveform_ticks"}) {
        auto* rows = state.property(model).value<RowListModelBase*>();
        // The cast gives null for a missing property or one of another type; stopping here keeps
        // the count call below from using a null pointer.
        ASSERT_NE(rows, nullptr) << model;
        EXPECT_EQ(rows->count(), 0) << model;
    }
}

TEST_F(LoupeWindowStateTest, ZoomFactorFollowsTheLevelAndStaysWithinTheLevels) {
    LoupeWindowState state(nullptr);
    QSignalSpy spy(&state, &LoupeWindowState::zoom_index_changed);
    // The last level is index 9 with factor 7.0; index 10 reads as that level and -1 as the first,
    // 0.25. Each entry differs from the one before, starting from the default 3, which the signal
    // count below relies on.
    const std::vector<std::pair<int, double>> cases = {{0, 0.25}, {1, 0.5},  {2, 0.75}, {4, 2.0},
                                                       {9, 7.0},  {10, 7.0}, {-1, 0.25}};
    for (const auto& [index, factor] : cases) {
        state.set_zoom_index(index);
        EXPECT_DOUBLE_EQ(state.zoom_factor(), factor) << index;
    }
    // Seven changes, seven signals: going from 9 to 10 reports a change although the factor stays
    // at 7.0.
    EXPECT_EQ(spy.count(), static_cast<int>(cases.size()));
    EXPECT_EQ(state.zoom_levels().size(), 10);
}

TEST_F(LoupeWindowStateTest, CallbacksWithoutHandlersAnswerTheirDefaults) {
    LoupeWindowState state(nullptr);
    EXPECT_FALSE(state.key_pressed("left", false, false));
    EXPECT_FALSE(state.keyword_text_edited(2, "sun, sea"));
    // The typed text is kept, never erased.
    EXPECT_EQ(state.formatted_field_value(3, "Typed text"), "Typed text");
    EXPECT_EQ(state.formatted_field_value(3, ""), "");
    // These give nothing to compare; they pass by coming back without an exception, which gtest
    // would count as a failure.
    state.open_item(1);
    state.save_metadata();
    state.report_timecode_display(true);
}

TEST_F(LoupeWindowStateTest, SelectingASideTabStoresItBeforeTheHandlerRuns) {
    LoupeWindowState state(nullptr);
    QSignalSpy updated(&state, &LoupeWindowState::side_tab_changed);
    std::vector<std::pair<int, int>> seen;  // (argument, side_tab while the handler ran)
    // Reads the property during the call: had the handler run before the store, the first pair
    // would be {1, 0}.
    state.on_side_tab = [&](int index) { seen.emplace_back(index, state.side_tab()); };
    state.select_side_tab(1);
    state.select_side_tab(1);  // the same tab again still reports
    state.select_side_tab(2);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {2, 2}}));
    // Three selections but two changes: tab 0 to 1, then 1 to 2. The repeated 1 reaches the
    // handler without a change signal.
    EXPECT_EQ(updated.count(), 2);
}

// The window's QML shows and sets these very ints.
TEST(LoupeChoices, SideTabsAndClippingModesHaveTheirIndicesBothWays) {
    // The numbers are written out instead of computed, so a shift in the table fails here and not
    // as a wrong tab in the window.
    testing::expect_indices("side tab", side_tab_indices,
                            {{SideTab::Info, 0}, {SideTab::Metadata, 1}, {SideTab::View, 2}});
    testing::expect_indices("clipping mode", clipping_mode_indices,
                            {{ClippingMode::Off, 0}, {ClippingMode::Highlights, 1}, {ClippingMode::Shadows, 2}});
}

// The window's QML reaches the one state of its engine; its calls reach the controller's handlers with
// their arguments, and the answers come back.
TEST_F(LoupeWindowStateTest, QmlOfTheWindowCallsTheHandlersOfItsOwnState) {
    WindowHost host(write_window(dir, R"(Window {
    property int strip_scrolls: 0
    Connections { target: LoupeWindowState; function onScroll_strip_to_current() { strip_scrolls += 1 } }
    function act() {
        const used = LoupeWindowState.key_pressed("right", true, false)
        const unused = LoupeWindowState.key_pressed("x", false, true)
        LoupeWindowState.open_item(4)
        LoupeWindowState.strip_range_changed(2, 9)
        LoupeWindowState.cycle_color_label(5)
        LoupeWindowState.set_item_rating(6, 3)
        LoupeWindowState.select_side_tab(2)
        LoupeWindowState.report_timecode_display(true)
        LoupeWindowState.field_edited(1, "A")
        LoupeWindowState.keyword_removed(7, 0)
        const formatted = LoupeWindowState.formatted_field_value(1, "b")
        const taken = LoupeWindowState.keyword_text_edited(7, "sea,")
        return [used, unused, formatted, taken].join(" ")
    }
})"));
    // The handlers must go on this object, the engine's own; a LoupeWindowState made by the test
    // would not get the window's calls.
    LoupeWindowState& state = host.global<ui::loupe::LoupeWindowState>();
    std::vector<std::string> calls;
    auto log = [&calls](std::string text) { calls.push_back(std::move(text)); };
    // Answers true for "right" alone, so the two key calls in act must give different results and
    // a constant answer cannot pass.
    state.on_key_pressed = [&](const QString& key, bool control, bool shift) {
        log("key " + key.toStdString() + (control ? " ctrl" : "") + (shift ? " shift" : ""));
        return key == "right";
    };
    state.on_open_item = [&](int index) { log("open " + std::to_string(index)); };
    state.on_strip_range_changed = [&](int first, int last) {
        log("range " + std::to_string(first) + " " + std::to_string(last));
    };
    state.on_cycle_color_label = [&](int index) { log("label " + std::to_string(index)); };
    state.on_set_item_rating = [&](int index, int rating) {
        log("rating " + std::to_string(index) + " " + std::to_string(rating));
    };
    state.on_side_tab = [&](int index) { log("tab " + std::to_string(index)); };
    state.on_timecode_display = [&] { log("timecode"); };
    state.on_field_edited = [&](int field, const QString& text) {
        log("edited " + std::to_string(field) + " " + text.toStdString());
    };
    state.on_keyword_removed = [&](int field, int position) {
        log("removed " + std::to_string(field) + " " + std::to_string(position));
    };
    // These two are not logged; their answers show that the text arrived, "b" coming back as "B"
    // and the comma in "sea," giving true.
    state.on_formatted_field_value = [](int, const QString& text) { return text.toUpper(); };
    state.on_keyword_text_edited = [](int, const QString& text) { return text.contains(','); };

    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    QVariant answer;
    // An untyped QML function returns a QVariant, so the return argument has to be one or the call
    // is not matched and invokeMethod gives false.
    ASSERT_TRUE(QMetaObject::invokeMethod(*window, "act", Q_RETURN_ARG(QVariant, answer)));
    EXPECT_EQ(answer.toString(), "true false B true");
    EXPECT_EQ(calls, (std::vector<std::string>{"key right ctrl", "key x shift", "open 4", "range 2 9", "label 5",
                                               "rating 6 3", "tab 2", "timecode", "edited 1 A", "removed 7 0"}));
    EXPECT_EQ(state.side_tab(), 2);

    // The other direction, C++ to QML: the signal runs the handler in Connections directly, so the
    // count can be read with no event processing in between.
    Q_EMIT state.scroll_strip_to_current();
    EXPECT_EQ((*window)->property("strip_scrolls").toInt(), 1);
}

// The rows reach QML under their field names: the strip's cards as roles, the Info tab's nested rows as
// members of each group, and a whole field entry through `get`.
TEST_F(LoupeWindowStateTest, QmlReadsTheRowsOfEveryModel) {
    // The delegates use required properties, which are filled from model roles of the same name,
    // so a role missing from the model is an error when the delegate is created. The count check
    // in field keeps get(0) from being asked of an empty model.
    WindowHost host(write_window(dir, R"(Window {
    property var cards: []
    Repeater {
        model: LoupeWindowState.strip_items
        Item {
            required property int index
            required property string line1
            required property var peaks
            required property bool has_peaks
            required property int color_label
            Component.onCompleted: cards.push(index + ":" + line1 + ":" + peaks.length + ":" + has_peaks + ":" + color_label)
        }
    }
    property string info_line: ""
    Repeater {
        model: LoupeWindowState.info_groups
        Item {
            required property string title
            required property var rows
            Component.onCompleted: info_line += title + "=" + rows.length + "," + rows[1].label + ":" + rows[1].value
        }
    }
    readonly property string field: LoupeWindowState.metadata_fields.count > 0
        ? LoupeWindowState.metadata_fields.get(0).label + "|" + LoupeWindowState.metadata_fields.get(0).recent_values.join("/")
          + "|" + LoupeWindowState.metadata_fields.get(0).lines
        : ""
    readonly property int suggestions: LoupeWindowState.keyword_suggestions.length
})"));
    LoupeWindowState& state = host.global<ui::loupe::LoupeWindowState>();
    CellData card;
    card.index = 7;  // the card's place in the loupe list, not its row
    card.line1 = "A001.MOV";
    card.peaks = {0.5f, 1.0f, 0.25f};
    card.has_peaks = true;
    card.color_label = 3;
    state.strip_items().set_rows({card});
    // Two rows, because the delegate reads rows[1]; the expected line is the title, the row count
    // and then the second row.
    state.info_groups().set_rows({InfoGroup{"Camera", {{"Make", "Acme"}, {"Lens", "35 mm"}}}});
    SidecarFieldRow headline;
    headline.label = "Headline";
    headline.recent_values = {"Sunrise", "Harbour"};
    headline.lines = 2;
    state.metadata_fields().set_rows({headline});
    state.set_keyword_suggestions({"Sea", "Sunset"});

    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    // The 7 is the card's own index field winning over the delegate's row number, which would be
    // 0. The first 3 is the number of peaks, the last one the colour label.
    EXPECT_EQ((*window)->property("cards").toStringList(), QStringList{"7:A001.MOV:3:true:3"});
    EXPECT_EQ((*window)->property("info_line").toString(), "Camera=2,Lens:35 mm");
    EXPECT_EQ((*window)->property("field").toString(), "Headline|Sunrise/Harbour|2");
    EXPECT_EQ((*window)->property("suggestions").toInt(), 2);
}

}  // namespace
}  // namespace reelwarden::ui::loupe
