// The file dialogs on a session without a desktop portal but with a desktop toolkit's platform theme
// (GTK's, as on a GNOME desktop): Qt Quick's dialog is then the toolkit's own, on a virtual X server.
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

#include "support/event_loop.h"
#include "support/log_capture.h"
#include "support/private_bus.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "ui/shell/dialog_window.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::shell {
namespace {

namespace fs = std::filesystem;

bool session_ready = false;

bool is_qt_quick_popup(QObject* object) {
    return object->inherits("QQuickFileDialogImpl") || object->inherits("QQuickFolderDialogImpl");
}

TEST(FileDialogToolkit, WithoutAPortalTheToolkitsDialogOpensAndTheLogSaysSo) {
    if (!session_ready) GTEST_SKIP() << "needs dbus-daemon, Xvfb and Qt's GTK platform theme (qt6-gtk-platformtheme)";
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    for (const auto& make : {open_folder_dialog, export_settings_dialog}) {
        const FileDialogRequest request = make(*owner.window());
        SCOPED_TRACE(request.title);
        testing::LogCapture log("reelwarden::dialogs");
        std::vector<std::optional<fs::path>> answers;
        testing::inside_event_loop([&] {
            show_file_dialog(request, [&](auto answer) { answers.push_back(answer); });
            ASSERT_TRUE(testing::process_until([&] { return !log.lines().empty(); }));
            QPointer<QObject> dialog = owner.window()->findChild<QObject*>(QStringLiteral("file_dialog"));
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->property("visible").toBool());
            for (QObject* child : owner.window()->findChildren<QObject*>())
                EXPECT_FALSE(is_qt_quick_popup(child)) << "Qt Quick's own dialog opened";
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            testing::process_until([&] { return !answers.empty(); });
        });
        EXPECT_EQ(answers, std::vector<std::optional<fs::path>>{std::nullopt});
        EXPECT_EQ(log.lines(), std::vector<std::string>{"info: " + request.title +
                                                        ": the desktop's toolkit dialog; no desktop portal: Name "
                                                        "\"org.freedesktop.portal.Desktop\" does not exist"});
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell

// The bus, the display and the platform theme are the process's, chosen before the application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    namespace testing = reelwarden::testing;
    namespace fs = std::filesystem;
    std::unique_ptr<testing::PrivateBus> bus;
    std::unique_ptr<testing::VirtualDisplay> display;
    std::unique_ptr<QGuiApplication> application;
    const bool gtk_theme = fs::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() +
                                      "/platformthemes/libqgtk3.so");
    if (gtk_theme && testing::PrivateBus::available() && testing::have_program("Xvfb")) {
        bus = std::make_unique<testing::PrivateBus>();
        display = std::make_unique<testing::VirtualDisplay>(440, 10);
        if (bus->running() && display->running()) {
            setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().c_str(), 1);
            setenv("DISPLAY", display->name().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("QT_QPA_PLATFORMTHEME", "gtk3", 1);
            // GLib's own session-bus connection raises SIGTERM in this process when the bus goes at the
            // end: GTK is kept off the bus (settings in memory, local files only, no accessibility bridge).
            setenv("GSETTINGS_BACKEND", "memory", 1);
            setenv("GIO_USE_VFS", "local", 1);
            setenv("NO_AT_BRIDGE", "1", 1);
            application = std::make_unique<QGuiApplication>(argc, argv);
            reelwarden::ui::shell::session_ready = QGuiApplication::platformName() == QStringLiteral("xcb");
        }
    }
    const int result = RUN_ALL_TESTS();
    application.reset();  // before the X server goes
    return result;
}
