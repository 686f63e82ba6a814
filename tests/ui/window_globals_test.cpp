#include "ui/window_globals.h"

#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <gtest/gtest.h>

#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace reelwarden::ui {
namespace {

TEST(WindowGlobals, Placeholder) {
    int argc = 0;
    QGuiApplication app(argc, nullptr);
    QQmlEngine engine;
    EXPECT_EQ(&window_globals(engine), &window_globals(engine));
}

}  // namespace
}  // namespace reelwarden::ui
