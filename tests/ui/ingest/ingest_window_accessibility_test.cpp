// What assistive technology is told of the Ingest window's own actions, asked the way the desktop
// bridge asks: each press reaches the controller's slot exactly as a click does.
#include <QAccessible>
#include <QQuickItem>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/accessible_application.h"
#include "support/ingest_state_fixture.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/window_host.h"

namespace reelwarden::ui::ingest {
namespace {

// Registered while the file's globals are set up, so it is in place before gtest runs the first
// test. gtest owns the environment and deletes it; the pointer is there only so that the call can
// stand at namespace scope.
const auto* const gui_environment = ::testing::AddGlobalTestEnvironment(new testing::AccessibleApplication);

QAccessibleInterface* accessible(QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); }

// The first item below `root` with this accessible name and role.
QQuickItem* find_named(QQuickItem* root, const QString& name, QAccessible::Role role) {
    // Depth first: a child is tested before its own children, and an earlier child's whole subtree
    // before the next child. `root` itself is never tested.
    for (QQuickItem* child : root->childItems()) {
        if (QAccessibleInterface* iface = accessible(child);
            iface && iface->role() == role && iface->text(QAccessible::Name) == name)
            return child;
        // A child without an accessible interface, or with another name or role, is still searched
        // below, so plain layout items do not hide the buttons inside them.
        if (QQuickItem* found = find_named(child, name, role)) return found;
    }
    return nullptr;
}

TEST(IngestWindowAccessibility, PressesReachTheControllerAsClicksDo) {
    WindowHost host(QUrl(QStringLiteral("qrc:/Reelwarden/ui/ingest/IngestWindow.qml")));
    testing::IngestStateFixture fixture(host.global<ui::ingest::IngestWindowState>());
    // The preview rows carry kinds 0 and 2 at positions 0 and 1, so the Audio button must report
    // edit_template(2), its kind; a window that passed the row number would report 1.
    fixture.set(
        {{"has_source", true},
         {"clock_warning", 1},
         {"photo_count", 12},
         {"uploads_failed", true},
         {"preview_rows", QVariantList{QVariantMap{{"kind", 0}, {"label", "Photos"}, {"template", "Photos template"}},
                                       QVariantMap{{"kind", 2}, {"label", "Audio"}, {"template", "Audio template"}}}}});
    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    QQuickItem* root = (*window)->contentItem();

    struct Case {
        const char* name;
        QAccessible::Role role;
        const char* call;
    };
    const QString press = QAccessibleActionInterface::pressAction();
    for (const Case& c : {Case{"Audio template", QAccessible::Button, "edit_template(2)"},
                          Case{"Photos template", QAccessible::Button, "edit_template(0)"},
                          Case{"Clock looks off: Shift times…", QAccessible::Button, "open_time_shift()"},
                          Case{"Retry uploads", QAccessible::Button, "retry_uploads()"},
                          Case{"Start ingest", QAccessible::Button, nullptr}}) {  // disabled: no preview plan
        SCOPED_TRACE(c.name);
        fixture.clear_calls();
        QQuickItem* item = find_named(root, QString::fromUtf8(c.name), c.role);
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* iface = accessible(item);
        // A null `call` stands for a button that must be disabled: its state is checked and no
        // press is sent.
        if (!c.call) {
            EXPECT_TRUE(iface->state().disabled);
            continue;
        }
        ASSERT_TRUE(QAccessibleBridgeUtils::effectiveActionNames(iface).contains(press));
        QAccessibleBridgeUtils::performEffectiveAction(iface, press);
        // The whole list is compared, so a press that called the slot twice, or another slot as
        // well, fails. The list was cleared above and holds this case's calls alone.
        EXPECT_EQ(fixture.calls(), QStringList{QString::fromUtf8(c.call)});
    }
    // The count badges say what they count.
    EXPECT_NE(find_named(root, QStringLiteral("12 photos"), QAccessible::StaticText), nullptr);
}

}  // namespace
}  // namespace reelwarden::ui::ingest
