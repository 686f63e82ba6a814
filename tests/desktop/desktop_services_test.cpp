// Notifications and the file manager reach the desktop's services, played here by fakes on a
// private session bus of this test program's own.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "desktop/file_manager.h"
#include "desktop/notifications.h"
#include "support/event_loop.h"
#include "support/gui_application.h"
#include "support/log_capture.h"
#include "support/private_bus.h"
#include "ui/shell/transfer_notification.h"

namespace reelwarden::desktop {
namespace {

// The arguments of one Notify call, without the hints. The defaulted comparison lets a test
// compare whole lists, so an unexpected icon or action fails it too.
struct Notification {
    QString app_name;
    uint replaces_id = 0;
    QString app_icon, summary, body;
    QStringList actions;
    int timeout = 0;
    bool operator==(const Notification&) const = default;
};

// What a fake received, written on the fakes' thread and read on the test's.
template <class Call>
class Received {
public:
    // The count is taken under the same lock as the insertion, so two calls can never get the same
    // number, and the first gets 1.
    std::size_t add(Call call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        return calls_.size();
    }
    // Returns a copy, so the caller can walk through it unlocked while the fakes' thread keeps
    // adding.
    std::vector<Call> all() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// The class info must carry the real service's interface name, because the exported slots are
// offered under it. QDBusContext is what lets a slot answer with an error.
class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<Notification> received() const { return received_.all(); }

public Q_SLOTS:
    // The parameter types form the D-Bus signature of the call, so the unnamed hints map has to
    // stay although it is not recorded.
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int expire_timeout) {
        // This summary is the tests' switch for a refusal. The call is not recorded, so it neither
        // shows up in received() nor takes an id.
        if (summary == QStringLiteral("refused")) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("notifications are turned off"));
            // The error has already been sent as the reply, so this value goes nowhere.
            return 0;
        }
        return static_cast<uint>(
            received_.add({app_name, replaces_id, app_icon, summary, body, actions, expire_timeout}));
    }

private:
    Received<Notification> received_;
};

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    std::vector<QString> received() const { return received_.all(); }

public Q_SLOTS:
    // The method name is stored in front of the URIs, so one list shows both which call came and
    // in what order. The startup id is ignored.
    void ShowItems(const QStringList& uris, const QString&) {
        received_.add(QStringLiteral("ShowItems ") + uris.join(' '));
    }
    void ShowFolders(const QStringList& uris, const QString&) {
        received_.add(QStringLiteral("ShowFolders ") + uris.join(' '));
    }

private:
    Received<QString> received_;
};

// The private bus and the fakes for the whole program: the program's own session connection reads the
// bus address once per process. The fakes answer from a thread of their own, since the file manager is
// asked with a blocking call.
struct FakeDesktop {
    testing::PrivateBus bus;
    QThread thread;
    FakeNotifications notifications;
    FakeFileManager file_manager;

    // The order matters. The address is set before the application exists and could open its
    // session connection, and the fakes move to their thread before it starts. Each object is
    // registered before its service name is claimed, so whoever finds the name also finds the
    // object. On false the caller deletes the whole desktop.
    bool start() {
        if (!bus.running()) return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        testing::gui_application();
        notifications.moveToThread(&thread);
        file_manager.moveToThread(&thread);
        thread.start();
        // A named connection separate from the session one, so calls really travel over the bus
        // between two clients.
        QDBusConnection fakes = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "fakes");
        return fakes.registerObject("/org/freedesktop/Notifications", &notifications,
                                    QDBusConnection::ExportAllSlots) &&
               fakes.registerService("org.freedesktop.Notifications") &&
               fakes.registerObject("/org/freedesktop/FileManager1", &file_manager, QDBusConnection::ExportAllSlots) &&
               fakes.registerService("org.freedesktop.FileManager1");
    }
    // Disconnecting first stops new calls from reaching the fakes. The thread must have ended
    // before the members go, since destroying a running QThread aborts the program. This also
    // works if start() gave up before the thread ran.
    ~FakeDesktop() {
        QDBusConnection::disconnectFromBus("fakes");
        thread.quit();
        thread.wait();
    }
};

class DesktopServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a daemon, or after a failed start, the pointer stays null, and SetUp() turns
        // that into a skip of each test instead of a failure.
        if (!testing::PrivateBus::available()) return;
        desktop_ = new FakeDesktop;
        if (!desktop_->start()) {
            delete desktop_;
            desktop_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete desktop_;
        desktop_ = nullptr;
    }
    void SetUp() override {
        if (!desktop_) GTEST_SKIP() << "needs dbus-daemon for a private session bus";
    }

    // Waits until `count` notifications have arrived.
    std::vector<Notification> notifications(std::size_t count) {
        // The result of the wait is ignored on purpose: after a timeout the list is simply short,
        // and the caller's comparison shows what is missing.
        testing::process_until([&] { return desktop_->notifications.received().size() >= count; });
        return desktop_->notifications.received();
    }

    static FakeDesktop* desktop_;
};

FakeDesktop* DesktopServices::desktop_ = nullptr;

Notification expected(const char* title, const char* body, int timeout) {
    return {QStringLiteral("Reelwarden"), 0, QString(), QString::fromUtf8(title), QString::fromUtf8(body), {}, timeout};
}

// The fake is never emptied between tests and the whole list is compared here, so this test needs
// a fake that has recorded nothing yet. A timeout of -1 leaves hiding to the server, while 0 keeps
// the notification until it is dismissed.
TEST_F(DesktopServices, NotificationsFollowThePreferences) {
    settings::Settings settings;
    ui::shell::notify_transfer_finished(settings, "Transfer complete", "412 files copied and verified.");
    settings.preferences.notify_auto_hide = false;
    ui::shell::notify_transfer_finished(settings, "Transfer stopped",
                                        "Without the source nothing more can be copied. Copied files are intact.");
    settings.preferences.notify_finished = false;
    ui::shell::notify_transfer_finished(settings, "Not shown", "");
    desktop::show_notification("", "", true);  // the last call: what was refused before it has arrived by now
    EXPECT_EQ(
        notifications(3),
        (std::vector<Notification>{
            expected("Transfer complete", "412 files copied and verified.", -1),
            expected("Transfer stopped", "Without the source nothing more can be copied. Copied files are intact.", 0),
            expected("", "", -1)}));
}

TEST_F(DesktopServices, RefusedNotificationIsLoggedAsAWarning) {
    testing::LogCapture log("reelwarden::notify");
    desktop::show_notification("refused", "body", true);
    // The refusal comes back as a reply over the bus after the call has returned, so the event
    // loop has to run before the warning can appear.
    EXPECT_TRUE(testing::process_until([&] { return !log.lines().empty(); }));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"warning: cannot show a notification: notifications are turned off"});
}

// The file manager gets every byte of the path: one that is not UTF-8 stays percent-encoded.
TEST_F(DesktopServices, FileManagerShowsTheItemOrTheFolder) {
    struct Case {
        std::filesystem::path item, folder;
        QString shown, opened;
    };
    // The byte E9 alone is Latin-1 and not valid UTF-8, so it must become %E9 and not a
    // replacement character. A plain "#" would begin a URL fragment and cut the name short, hence
    // %23.
    for (const Case& c : {Case{"/media/A001/CLIP 1.MOV", "/media/A001", "ShowItems file:///media/A001/CLIP%201.MOV",
                               "ShowFolders file:///media/A001"},
                          Case{"/media/Tournage \xE9t\xE9/a#1.MOV", "/media/Tournage \xE9t\xE9",
                               "ShowItems file:///media/Tournage%20%E9t%E9/a%231.MOV",
                               "ShowFolders file:///media/Tournage%20%E9t%E9"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        const auto reveal = desktop::reveal_in_file_manager(c.item);
        ASSERT_TRUE(reveal) << reveal.error();
        const auto open = desktop::open_in_file_manager(c.folder);
        ASSERT_TRUE(open) << open.error();
        // No waiting is needed here: both calls block until the fake has answered, and it records
        // before it answers.
        const std::vector<QString> received = desktop_->file_manager.received();
        ASSERT_GE(received.size(), 2u);
        // The list grows over the cases, so only the last two entries belong to this one. The size
        // check above keeps end() - 2 inside the vector.
        EXPECT_EQ(std::vector<QString>(received.end() - 2, received.end()), (std::vector<QString>{c.shown, c.opened}));
    }
}

}  // namespace
}  // namespace reelwarden::desktop

#include "desktop_services_test.moc"
