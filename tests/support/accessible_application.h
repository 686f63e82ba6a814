#pragma once
// The application of a test that asks Qt's accessibility for what the controls tell assistive
// technology, with the program's accessibility factory installed before any QML loads.
#include <QAccessible>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <QtGui/private/qaccessiblebridgeutils_p.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/accessibility.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// The application lives inside the test run: Qt's accessibility clean-up, run when the application
// ends, reads lists that a function-static application would outlive.
class AccessibleApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "reelwarden-accessibility-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
        ui::install_accessibility();
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QGuiApplication> application_;
};

// The host of a window made from `qml`, written into `dir`; the window loads on the host's first
// window() call, so a test can fill the window's globals first.
inline std::unique_ptr<ui::WindowHost> scene_host(const TempDir& dir, const std::string& qml) {
    const auto path = dir / "Scene.qml";
    write_file(path, qml);
    return std::make_unique<ui::WindowHost>(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

// The item of `window` named `name`; a test failure when there is none.
inline QQuickItem* named_item(const QQuickWindow& window, const char* name) {
    auto* found = window.findChild<QQuickItem*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QAccessibleInterface* accessible(QQuickItem* item) { return QAccessible::queryAccessibleInterface(item); }

// Every item below `root` that assistive technology sees with this name and role, in tree order.
inline std::vector<QQuickItem*> accessible_named(QQuickItem* root, const QString& name, QAccessible::Role role) {
    std::vector<QQuickItem*> found;
    for (QQuickItem* child : root->childItems()) {
        if (QAccessibleInterface* iface = accessible(child);
            iface && iface->text(QAccessible::Name) == name && iface->role() == role)
            found.push_back(child);
        const auto below = accessible_named(child, name, role);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The default action, as the desktop bridge asks for it; false when the item offers none.
inline bool press(QQuickItem* item) {
    return item &&
           QAccessibleBridgeUtils::performEffectiveAction(accessible(item), QAccessibleActionInterface::pressAction());
}

}  // namespace reelwarden::testing
