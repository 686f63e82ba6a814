// The Licences window's "Save notices as text…" as the program builds it: the dialog it opens over the
// window, the file a chosen name gets, and what an answer that is no file on this computer shows.
#include "ui/about/about_windows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/message_window.h"
#include "support/test_support.h"
#include "ui/about/about_controller.h"
#include "ui/shell/appearance.h"
#include "ui/shell/startup_actions.h"

namespace reelwarden::ui::about {
namespace {

namespace fs = std::filesystem;

// Qt Quick's own dialog, which opens on a session without a portal file chooser: here one without a bus at
// all. Set before the application first asks for the session bus.
[[maybe_unused]] const bool without_session_bus = [] {
    return setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1) == 0;
}();

QQuickWindow* shown_window(const QString& title) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title) return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// The dialog's own popup, where a user picks.
QObject* dialog_popup(QQuickWindow& window) {
    for (QObject* object : window.findChildren<QObject*>())
        if (object->inherits("QQuickFileDialogImpl")) return object;
    return nullptr;
}

QQuickItem* item_named(QObject& popup, const char* name) {
    for (QQuickItem* item : popup.findChildren<QQuickItem*>())
        if (item->objectName() == QLatin1String(name)) return item;
    return nullptr;
}

class AboutWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        about = setup_about_windows(nullptr, appearance, startup);
        about->controller().show_licences();
        ASSERT_TRUE(testing::process_until([&] { return (licences = shown_window("Licences")); }));
    }
    void TearDown() override { about.reset(); }

    // Opens the dialog as the button does and answers it with `answer` in the popup, as a user would.
    void save_notices_as(const QUrl& answer) {
        testing::inside_event_loop([&] {
            about->controller().save_notices();
            QPointer<QObject> dialog = licences->findChild<QObject*>(QStringLiteral("file_dialog"));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Save notices"));
            EXPECT_EQ(dialog->property("parentWindow").value<QWindow*>(), licences);
            EXPECT_EQ(dialog->property("fileMode").toInt(), 2);
            EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("Text (*.txt)")});
            EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(),
                      QStringLiteral("Reelwarden third-party notices.txt"));
            QObject* popup = dialog_popup(*licences);
            ASSERT_NE(popup, nullptr);
            popup->setProperty("selectedFile", answer);
            if (!answer.isLocalFile())
                if (QQuickItem* field = item_named(*popup, "fileNameTextField")) field->setProperty("text", QString());
            QMetaObject::invokeMethod(popup, "accept", Qt::QueuedConnection);
            EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); })) << "the dialog is let go";
        });
    }

    shell::AppearanceTargets appearance;
    shell::StartupActions startup;
    std::shared_ptr<AboutState> about;
    QQuickWindow* licences = nullptr;
};

TEST_F(AboutWindowsTest, SaveNoticesOpensItsDialogOverTheLicencesWindowAndWritesTheChosenFile) {
    const testing::TempDir dir;
    const fs::path file = dir / "notices.txt";
    save_notices_as(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(testing::process_until([&] { return fs::exists(file); }));
    EXPECT_TRUE(testing::read_file(file).starts_with(std::string(78, '=') + "\n"));
}

TEST_F(AboutWindowsTest, AnAnswerThatIsNoFileHereIsRefusedUnderTheNoticesOwnTitle) {
    save_notices_as(QUrl(QStringLiteral("https://example.org/notices.txt")));
    QQuickWindow* message = nullptr;
    ASSERT_TRUE(testing::process_until([&] { return (message = testing::open_message_window()) != nullptr; }))
        << "a message says so";
    EXPECT_EQ(message->title(), QStringLiteral("Notices not saved"));
    message->close();
}

}  // namespace
}  // namespace reelwarden::ui::about

REELWARDEN_GUI_TEST_MAIN()
