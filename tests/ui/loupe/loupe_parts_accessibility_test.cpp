// What assistive technology can do with the loupe's parts and the Licences and Preferences pieces:
// each default action, asked the way the desktop bridge asks, raises the part's own callback, and
// nothing more.
#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/accessible_application.h"
#include "support/test_support.h"
#include "ui/window_host.h"

namespace reelwarden::ui::loupe {
namespace {

// Registered while statics are initialised, so the environment is in place before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

// The host keeps what the parts report in `log` and stores the header's state, as an owner does.
const std::string scene = R"(
import QtQuick
import QtQuick.Window
import Reelwarden
Window {
    id: host
    width: 900
    height: 700
    property var log: []
    property bool description_open: true
    function note(text) { log = log.concat([text]) }
    Column {
        spacing: 8
        LicenceRow { width: 300; entry_id: "qt"; entry_name: "Qt"; licence: "LGPL-3.0"; count: "3"
                     onClicked: id => host.note("licence " + id) }
        PrefsPageTab { icon: "prefs-templates"; label: "Templates"; onClicked: host.note("page tab") }
        LoupeViewTab { width: 100; height: 40; icon: "picture"; label: "Picture"; onClicked: host.note("view tab") }
        Row {
            ToolbarIconButton { icon: "rotate-left"; label: "Rotate left"; onClicked: host.note("rotate") }
            ToolbarIconButton { icon: "rotate-right"; label: "Rotate right"; enabled: false
                                onClicked: host.note("disabled rotate") }
        }
        HistogramModeSwitch { onMode_changed: rgb => host.note("rgb " + rgb) }
        FieldGroupHeader { width: 380; title: "Description"; field_count: 4; expanded: host.description_open
                           onToggled: { host.description_open = !host.description_open; host.note("header") } }
        CollapsibleGroup { objectName: "tracks"; width: 380; title: "Tracks" }
        KeywordFieldRow { objectName: "keywords"; width: 380; keywords: ["Sunrise", "Beach"]
                          suggestions: ["Sunset", "Sun"]
                          onRemove_keyword: index => host.note("remove " + index)
                          onSuggestion_picked: index => host.note("pick " + index)
                          onKeyword_committed: text => host.note("commit " + text) }
        Row {
            spacing: 300
            RecentValuesButton { objectName: "recent"; field_label: "City"; values: ["Harbour", "Lighthouse"] }
            RecentValuesButton { objectName: "no recent"; field_label: "Country"; values: [] }
        }
    }
}
)";

using testing::accessible;
using testing::press;

// Each test gets a fresh window with the whole scene, so its log starts empty and no toggled state
// carries over.
class LoupePartsAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::scene_host(dir, scene);
        auto window = host_->window();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window_
        // without checking it.
        ASSERT_TRUE(window) << window.error();
        window_ = *window;
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    std::vector<QQuickItem*> named_all(const QString& name, QAccessible::Role role) const {
        return testing::accessible_named(window_->contentItem(), name, role);
    }
    // For names that must be unique. A wrong count is reported but does not end the test: with
    // several matches the first is returned, with none a null pointer, so callers that go on to
    // use the item check it first.
    QQuickItem* named(const QString& name, QAccessible::Role role) const {
        const auto found = named_all(name, role);
        EXPECT_EQ(found.size(), 1u) << name.toStdString();
        return found.empty() ? nullptr : found.front();
    }
    // Reads the property anew on each call, since the scene replaces the array with every note
    // instead of appending in place.
    QStringList log() const { return window_->property("log").toStringList(); }

    testing::TempDir dir;
    // Declared after dir and so destroyed before it: the host is gone before the directory it was
    // given.
    std::unique_ptr<WindowHost> host_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(LoupePartsAccessibilityTest, RowsAndTabsReportTheirClick) {
    struct Case {
        const char* name;
        QAccessible::Role role;
        const char* reported;
    };
    // All cases share one window, and the two histogram modes come last, one after the other, to
    // show that each press reports its own value.
    for (const Case& c :
         {Case{"Qt", QAccessible::ListItem, "licence qt"}, Case{"Templates", QAccessible::PageTab, "page tab"},
          Case{"Picture", QAccessible::PageTab, "view tab"}, Case{"Rotate left", QAccessible::Button, "rotate"},
          Case{"RGB", QAccessible::PageTab, "rgb true"}, Case{"Luminosity", QAccessible::PageTab, "rgb false"}}) {
        SCOPED_TRACE(c.name);
        const qsizetype before = log().size();
        EXPECT_TRUE(press(named(QString::fromLatin1(c.name), c.role)));
        // Only the entries added by this press are compared, so a second report from the same
        // press fails as well.
        EXPECT_EQ(log().mid(before), QStringList{QString::fromLatin1(c.reported)});
    }
}

TEST_F(LoupePartsAccessibilityTest, ADisabledToolbarButtonDoesNothing) {
    QQuickItem* button = named(QStringLiteral("Rotate right"), QAccessible::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(accessible(button)->state().disabled);
    // The result of the press is left open; what counts is that the handler, which would note
    // "disabled rotate", stays silent.
    press(button);
    EXPECT_TRUE(log().isEmpty()) << log().join(u',').toStdString();
}

TEST_F(LoupePartsAccessibilityTest, GroupBarsToggleAndShowTheirStateAsExpanded) {
    QQuickItem* header = named(QStringLiteral("Description"), QAccessible::Button);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(accessible(header)->state().checkable) << "a group opens and closes; it is not checked";
    EXPECT_TRUE(accessible(header)->state().expandable);
    EXPECT_TRUE(accessible(header)->state().expanded);
    EXPECT_FALSE(accessible(header)->state().collapsed);
    // The header does not keep this state itself: the press raises toggled, the host flips
    // description_open, and the binding brings the new value back to the header.
    EXPECT_TRUE(press(header));
    EXPECT_EQ(log(), QStringList{QStringLiteral("header")});
    EXPECT_FALSE(window_->property("description_open").toBool());
    EXPECT_FALSE(accessible(header)->state().expanded) << "the host's stored state reaches the header";
    EXPECT_TRUE(accessible(header)->state().collapsed);
    // The second press shows that the binding survived the first. Had the header assigned its own
    // expanded property, the binding would be gone and the host's value would no longer arrive.
    press(header);
    EXPECT_TRUE(accessible(header)->state().expanded);

    QQuickItem* tracks = named(QStringLiteral("Tracks"), QAccessible::Button);
    ASSERT_NE(tracks, nullptr);
    EXPECT_TRUE(accessible(tracks)->state().expanded);
    // This group has no handler in the scene, so the change seen next is one it made to its own
    // expanded property.
    EXPECT_TRUE(press(tracks));
    EXPECT_FALSE(tracks->property("expanded").toBool());
    EXPECT_FALSE(accessible(tracks)->state().expanded);
    EXPECT_TRUE(accessible(tracks)->state().collapsed);
}

TEST_F(LoupePartsAccessibilityTest, AChipsButtonRemovesItsKeywordAndASuggestionIsPickedAsItIs) {
    auto* row = testing::named_item(*window_, "keywords");
    ASSERT_NE(row, nullptr);
    // Beach is the second of the two keywords, hence the reported index 1. The scene's handler
    // only notes the removal and leaves the list as it is.
    EXPECT_TRUE(press(named(QStringLiteral("Remove Beach"), QAccessible::Button)));
    EXPECT_EQ(log(), QStringList{QStringLiteral("remove 1")});

    // Suggestions show while something is typed; the highlight is on the first.
    ASSERT_TRUE(QMetaObject::invokeMethod(row, "set_input_text", Q_ARG(QString, QStringLiteral("Su"))));
    // The highlight goes on Sunset, index 0, while the press below is on Sun, index 1. A press
    // that picked the highlighted entry instead of its own would report "pick 0".
    row->setProperty("highlighted_suggestion", 0);
    // The suggestion buttons may take a moment to appear after the text is set, so the test waits
    // for the one it needs.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !named_all(QStringLiteral("Add Sun"), QAccessible::Button).empty(); }));
    EXPECT_TRUE(press(named(QStringLiteral("Add Sun"), QAccessible::Button)));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("remove 1"), QStringLiteral("pick 1")}));
    EXPECT_EQ(row->property("input_text").toString(), QStringLiteral("Su")) << "the input is kept";
    EXPECT_EQ(row->property("highlighted_suggestion").toInt(), 0) << "the highlight is kept";
}

TEST_F(LoupePartsAccessibilityTest, RecentValuesOpenOnlyWithValues) {
    auto* recent = testing::named_item(*window_, "recent");
    auto* none = testing::named_item(*window_, "no recent");
    ASSERT_TRUE(recent && none);
    // Each is named by its field: ten of them stand in the editor.
    EXPECT_EQ(named_all(QStringLiteral("Recent values for City"), QAccessible::Button),
              std::vector<QQuickItem*>{recent});
    EXPECT_EQ(named_all(QStringLiteral("Recent values for Country"), QAccessible::Button),
              std::vector<QQuickItem*>{none});
    // Both buttons are offered under their names, but the one without values must not even create
    // its list: the property stays null.
    press(none);
    EXPECT_EQ(none->property("list").value<QObject*>(), nullptr);
    // The list exists from the first press on, is open at once and has one entry for each of
    // City's two values.
    press(recent);
    auto* list = recent->property("list").value<QObject*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->property("visible").toBool());
    EXPECT_EQ(list->property("count").toInt(), 2);
}

}  // namespace
}  // namespace reelwarden::ui::loupe
