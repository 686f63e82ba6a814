// The file dialogs where the session offers the desktop portal's file chooser: played here by a fake of
// the test's own on a private session bus, on a virtual X server so that windows have X11 ids.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "support/event_loop.h"
#include "support/log_capture.h"
#include "support/message_window.h"
#include "support/private_bus.h"
#include "support/test_support.h"
#include "support/virtual_display.h"
#include "ui/shell/dialog_window.h"
#include "ui/shell/file_dialog.h"
#include "ui/shell/file_dialogs.h"

namespace reelwarden::ui::shell {
namespace {

namespace fs = std::filesystem;

// An option's value as text: strings quoted, bytes as b"…", structures (…), arrays […].
QString rendered(const QDBusArgument& argument);

// Turns one option into text, so that expected options can be written as plain strings. Nested
// values arrive as QDBusArgument and go to the other overload, which comes back here for basic
// types. A type not named here, such as a number, falls to toString().
QString rendered(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusArgument>()) return rendered(value.value<QDBusArgument>());
    if (value.userType() == QMetaType::QString) return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    if (value.userType() == QMetaType::QByteArray) {
        QString out = QStringLiteral("b\"");
        // Printable ASCII stays as it is and other bytes become two hex digits, so a closing null
        // byte shows as \x00. Without the cast a byte such as 0xE9 would turn into a negative
        // number where char is signed.
        for (char c : value.toByteArray())
            out += c >= 0x20 && c < 0x7F
                       ? QString(QLatin1Char(c))
                       : QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        return out + QLatin1Char('"');
    }
    if (value.userType() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

// Works through the argument like a cursor: each nested call takes one element out, which is what
// brings atEnd() about. A file filter comes out as ("CSV", [(0, "*.csv")]).
QString rendered(const QDBusArgument& argument) {
    QStringList parts;
    switch (argument.currentType()) {
        case QDBusArgument::StructureType:
            argument.beginStructure();
            while (!argument.atEnd()) parts << rendered(argument);
            argument.endStructure();
            return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        case QDBusArgument::ArrayType:
            argument.beginArray();
            while (!argument.atEnd()) parts << rendered(argument);
            argument.endArray();
            return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
        // asVariant() takes the next basic value out of the argument, so this step also moves the
        // loops above forward.
        default: return rendered(argument.asVariant());
    }
}

// One request as the portal received it; the token of its Response object path aside.
struct PortalCall {
    QString method, parent, title;
    std::map<QString, QString> options;
    // Kept for respond() and left out of the comparison, because the token in it is different for
    // two requests.
    QString handle;
    bool operator==(const PortalCall& other) const {
        return method == other.method && parent == other.parent && title == other.title && options == other.options;
    }
};

// GoogleTest finds this through the namespace of PortalCall and prints method, parent, title and
// options when a comparison fails, instead of raw bytes.
void PrintTo(const PortalCall& call, std::ostream* out) {
    *out << call.method.toStdString() << "(" << call.parent.toStdString() << ", " << call.title.toStdString();
    for (const auto& [key, value] : call.options) *out << ", " << key.toStdString() << "=" << value.toStdString();
    *out << ")";
}

// The desktop portal's file chooser: records each request and answers when the test says so.
class FakeFileChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    uint version() const { return version_; }
    void set_version(uint version) { version_ = version; }

    // Gives a copy made under the lock, so a test can go through it while further requests come
    // in.
    std::vector<PortalCall> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // Request numbers start at 1 again after this.
    void forget() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

public Q_SLOTS:
    // D-Bus calls find this slot by its name and argument types, so both have to match the
    // portal's interface. The returned path names the request; the user's answer follows later as
    // a signal on that path.
    QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options) {
        return record(QStringLiteral("OpenFile"), parent, title, options);
    }
    QDBusObjectPath SaveFile(const QString& parent, const QString& title, const QVariantMap& options) {
        return record(QStringLiteral("SaveFile"), parent, title, options);
    }

private:
    // Answers on the path the portal documents: the caller's unique name and its token.
    QDBusObjectPath record(const QString& method, const QString& parent, const QString& title,
                           const QVariantMap& options) {
        // message() is valid only while a slot is being called over D-Bus. A caller ":1.42"
        // becomes "1_42": the colon goes and the dot turns into an underscore.
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        PortalCall call{method, parent, title, {}, {}};
        // The token goes into the handle only; among the options it would never match a fixed
        // expectation.
        for (auto option = options.begin(); option != options.end(); ++option)
            if (option.key() != QStringLiteral("handle_token")) call.options[option.key()] = rendered(option.value());
        call.handle = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
                      options.value(QStringLiteral("handle_token")).toString();
        std::lock_guard lock(mutex_);
        // Stored with its handle complete, so a test that sees the call can answer it at once,
        // even before the caller has its reply.
        received_.push_back(call);
        return QDBusObjectPath(call.handle);
    }

    // Set by the tests on the main thread and read on the chooser's thread when a caller asks for
    // the property.
    std::atomic<uint> version_ = 4;
    // Guards received_, which the slots fill on the chooser's thread and the tests read and clear
    // on the main thread.
    mutable std::mutex mutex_;
    std::vector<PortalCall> received_;
};

// The bus, the display and the fake for the whole program: the program's session connection reads the
// bus address once per process, and the application its platform once.
struct PortalDesktop {
    // The bus and the display come first among the members, so they start before, and are
    // destroyed after, everything that is connected to them.
    testing::PrivateBus bus;
    testing::VirtualDisplay display{420, 10};
    // The chooser has a thread of its own, so that a blocking D-Bus call from the main thread can
    // still be answered.
    QThread thread;
    FakeFileChooser chooser;
    std::unique_ptr<QGuiApplication> application;
    // Not connected to any bus until start() replaces it.
    QDBusConnection fakes{QString()};

    // The environment is set before the application is made, because Qt picks its platform and
    // display at that point. The chooser moves to its thread before it is registered, so calls are
    // handled there from the first one on. False means that some part didn't come up.
    bool start() {
        if (!bus.running() || !display.running()) return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static.
        static int argc = 1;
        static char name[] = "reelwarden-test";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
        chooser.moveToThread(&thread);
        thread.start();
        // A connection separate from the program's own session connection, so requests and answers
        // cross the bus between two unique names, as between two programs.
        fakes = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), QStringLiteral("fakes"));
        return fakes.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &chooser,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
               offer(true);
    }
    // Only the service name comes and goes, the object stays registered, so a test can take the
    // portal away and give it back. SetUp() asks for the name while it may still be held and
    // expects true then too.
    bool offer(bool offered) {
        return offered ? fakes.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
                       : fakes.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    // The user's answer to the request on `handle`: 0 chosen, 1 cancelled, 2 ended otherwise.
    void respond(const QString& handle, uint response, const QStringList& uris = {}) {
        // Sent from the request's own path, which tells the program which of its dialogs is
        // answered. A cancel carries an empty list of uris.
        QDBusMessage signal = QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << QVariantMap{{QStringLiteral("uris"), uris}};
        fakes.send(signal);
    }
    // The connection closes before the thread is stopped, so no more calls are passed to the
    // chooser. The thread has to end here, since destroying a running QThread aborts the program;
    // where start() gave up before the thread ran, quit() and wait() return at once.
    ~PortalDesktop() {
        QDBusConnection::disconnectFromBus(QStringLiteral("fakes"));
        thread.quit();
        thread.wait();
        application.reset();  // before the X server goes
    }
};

// Null unless main() got the whole desktop started; each test is skipped then. main() owns the
// object.
PortalDesktop* portal_desktop = nullptr;

class FileDialogPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!portal_desktop) GTEST_SKIP() << "needs dbus-daemon for a private session bus and Xvfb for X11 windows";
        // The fake is shared by all tests, and an earlier one may have left requests in it,
        // version 2 or no service name, so each test starts by putting these back.
        portal_desktop->chooser.forget();
        portal_desktop->chooser.set_version(4);
        ASSERT_TRUE(portal_desktop->offer(true));
        fs::create_directories(dir / "start");
        fs::create_directories(dir / "chosen");
    }

    // Waits for the request number `count` and gives it.
    PortalCall request(std::size_t count = 1) {
        // If the wait runs out, an empty call is returned, so the caller's comparison fails and
        // nothing is read past the end. Numbers count from 1 since the last forget().
        testing::process_until([&] { return portal_desktop->chooser.received().size() >= count; });
        const auto received = portal_desktop->chooser.received();
        return received.size() >= count ? received[count - 1] : PortalCall{};
    }

    testing::TempDir dir;
};

// The portal's form for an X11 parent: the window id in hex without 0x, so 0x1a00007 gives
// x11:1a00007.
QString x11_handle(QWindow& window) { return QStringLiteral("x11:%1").arg(window.winId(), 0, 16); }

// Percent-encoded, so a space in the path is sent as %20.
QString uri_of(const fs::path& path) {
    return QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded());
}

struct Case {
    // Used for the trace, as the title the portal must receive and as the start of the expected
    // log line.
    const char* title;
    // A function and not a finished request, because the window and the start folder exist only
    // once the test runs.
    std::function<FileDialogRequest(QQuickWindow&, const fs::path& start)> make;
    const char* method;
    std::map<QString, QString> options;  // besides modal, which every request has
};

// A case with "directory" chooses a folder, the others a file. The test replaces START with the
// bytes of its own start folder. The metadata export is given "/media/A001/" with a closing slash
// and must still suggest "A001 metadata.csv".
const std::vector<Case>& cases() {
    static const QString folder = QStringLiteral("true");
    static const std::vector<Case> all = {
        {"Folder to ingest",
         [](auto& w, auto& s) { return folder_to_ingest_dialog(w, s); },
         "OpenFile",
         {{"directory", folder}, {"current_folder", "START"}}},
        {"Primary destination",
         [](auto& w, auto& s) { return primary_destination_dialog(w, s); },
         "OpenFile",
         {{"directory", folder}, {"current_folder", "START"}}},
        {"Backup destination",
         [](auto& w, auto& s) { return backup_destination_dialog(w, s); },
         "OpenFile",
         {{"directory", folder}, {"current_folder", "START"}}},
        {"Open folder", [](auto& w, auto&) { return open_folder_dialog(w); }, "OpenFile", {{"directory", folder}}},
        {"Disk cache location",
         [](auto& w, auto&) { return disk_cache_location_dialog(w); },
         "OpenFile",
         {{"directory", folder}}},
        {"ICC profile",
         [](auto& w, auto&) { return icc_profile_dialog(w); },
         "OpenFile",
         {{"filters", "[(\"ICC profile\", [(0, \"*.icc\"), (0, \"*.icm\")])]"},
          {"current_filter", "(\"ICC profile\", [(0, \"*.icc\"), (0, \"*.icm\")])"}}},
        {"Import settings",
         [](auto& w, auto&) { return import_settings_dialog(w); },
         "OpenFile",
         {{"filters", "[(\"Settings\", [(0, \"*.json\")])]"}, {"current_filter", "(\"Settings\", [(0, \"*.json\")])"}}},
        {"Export settings",
         [](auto& w, auto&) { return export_settings_dialog(w); },
         "SaveFile",
         {{"filters", "[(\"Settings\", [(0, \"*.json\")])]"},
          {"current_filter", "(\"Settings\", [(0, \"*.json\")])"},
          {"current_name", "\"Reelwarden settings.json\""}}},
        {"Export Metadata for Resolve",
         [](auto& w, auto&) { return export_metadata_dialog(w, "/media/A001/"); },
         "SaveFile",
         {{"filters", "[(\"CSV\", [(0, \"*.csv\")])]"},
          {"current_filter", "(\"CSV\", [(0, \"*.csv\")])"},
          {"current_name", "\"A001 metadata.csv\""}}},
        {"Save notices",
         [](auto& w, auto&) { return save_notices_dialog(w); },
         "SaveFile",
         {{"filters", "[(\"Text\", [(0, \"*.txt\")])]"},
          {"current_filter", "(\"Text\", [(0, \"*.txt\")])"},
          {"current_name", "\"Reelwarden third-party notices.txt\""}}},
    };
    return all;
}

TEST_F(FileDialogPortalTest, EachDialogAsksThePortalAsRequestedAndTakesItsAnswer) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    ASSERT_TRUE(testing::process_until([&] { return owner.window()->isExposed(); }));
    const fs::path start = dir / "start";
    // The folder is expected as bytes with a closing null byte, not as a string: /tmp/t/start has
    // to arrive as b"/tmp/t/start\x00".
    const QString start_bytes = QStringLiteral("b\"") + QString::fromStdString(start.string()) +
                                QStringLiteral("\\x00\"");
    // Runs on through all dialogs and both answers, so request(++count) picks the call just made
    // and not an earlier one.
    std::size_t count = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.title);
        // file.txt must come back unchanged even from a dialog whose filter names another
        // extension.
        const fs::path chosen = c.options.contains("directory") ? dir / "chosen" : dir / "chosen" / "file.txt";
        for (bool accept : {true, false}) {
            // A new capture for each showing, so the log has to hold exactly the one line for it.
            testing::LogCapture log("reelwarden::dialogs");
            std::vector<std::optional<fs::path>> answers;
            testing::inside_event_loop([&] {
                show_file_dialog(c.make(*owner.window(), start), [&](auto answer) { answers.push_back(answer); });
                // The handle stays empty here, as the comparison passes over it.
                PortalCall expected{QString::fromUtf8(c.method),
                                    x11_handle(*owner.window()),
                                    QString::fromUtf8(c.title),
                                    c.options,
                                    {}};
                expected.options["modal"] = QStringLiteral("true");
                if (expected.options.contains("current_folder")) expected.options["current_folder"] = start_bytes;
                const PortalCall call = request(++count);
                EXPECT_EQ(call, expected);
                EXPECT_TRUE(answers.empty()) << "nothing is answered before the user answers";
                if (accept)
                    portal_desktop->respond(call.handle, 0, {uri_of(chosen)});
                else
                    portal_desktop->respond(call.handle, 1);
                testing::process_until([&] { return !answers.empty(); });
            });
            // Catches a handler that ran twice or not at all, and protects the read of answers[0]
            // below.
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0], accept ? std::optional(chosen) : std::nullopt);
            EXPECT_EQ(log.lines(), std::vector<std::string>{"info: " + std::string(c.title) +
                                                            ": the desktop portal's file chooser"});
        }
    }
}

// What the desktop's dialog answers and what the program makes of it, in a save dialog.
struct Answer {
    const char* what;
    uint response;
    QStringList uris;
    std::optional<fs::path> path;  // handed to the handler
    const char* refusal;           // the message that says so, or none
};

TEST_F(FileDialogPortalTest, TheDesktopsAnswerIsTakenAsTodaysDialogTakesIt) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    // Percent codes have to be decoded to bytes, not text: caf%E9 ends in the single byte E9,
    // which is not valid UTF-8. %25 gives one percent sign and is not decoded again. An answer
    // that can't be used hands over nothing, as cancel does, but is followed by a message.
    const std::vector<Answer> answers = {
        {"a typed name", 0, {QStringLiteral("file:///tmp/x/typed.csv")}, "/tmp/x/typed.csv", nullptr},
        {"a typed name without its extension", 0, {QStringLiteral("file:///tmp/x/typed")}, "/tmp/x/typed.csv", nullptr},
        {"a name that is not UTF-8",
         0,
         {QStringLiteral("file:///tmp/caf%E9/r%E9sum%E9.csv")},
         "/tmp/caf\xE9/r\xE9sum\xE9.csv",
         nullptr},
        {"a name with a percent sign and a space",
         0,
         {QStringLiteral("file:///tmp/x/100%25%20A.csv")},
         "/tmp/x/100% A.csv",
         nullptr},
        {"cancel", 1, {}, std::nullopt, nullptr},
        {"no file", 0, {}, std::nullopt, "An empty answer can't be used: no file was chosen."},
        {"a remote file",
         0,
         {QStringLiteral("sftp://host/x.csv")},
         std::nullopt,
         "sftp://host/x.csv can't be used: it is not a file on this computer."},
    };
    std::size_t count = 0;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        std::vector<std::optional<fs::path>> handed;
        QString title, text;
        testing::inside_event_loop([&] {
            show_file_dialog(export_metadata_dialog(*owner.window(), "/media/A001"),
                             [&](auto answer) { handed.push_back(answer); });
            portal_desktop->respond(request(++count).handle, a.response, a.uris);
            testing::process_until([&] { return !handed.empty(); });
            // Leaves only the lambda; the checks after it still run.
            if (!a.refusal) return;
            QQuickWindow* message = nullptr;
            // The message may open after the handler was called, so it gets a wait of its own.
            testing::process_until([&] { return (message = testing::open_message_window()) != nullptr; });
            ASSERT_NE(message, nullptr) << "a message says so";
            // Title and text are copied while the message is open, because they are compared after
            // the event loop has ended.
            title = message->title();
            if (auto* body = message->findChild<QQuickItem*>(QStringLiteral("message_text")))
                text = body->property("text").toString();
            message->close();
            testing::process_until([&] { return !message->isVisible(); });
        });
        // Compares number and value together: one call for each answer, with no path for a cancel
        // or a refusal.
        EXPECT_EQ(handed, std::vector<std::optional<fs::path>>{a.path});
        if (a.refusal) {
            EXPECT_EQ(title, QStringLiteral("Metadata not exported"));
            EXPECT_EQ(text, QString::fromUtf8(a.refusal));
        }
    }
}

TEST_F(FileDialogPortalTest, TwoDialogsOpenAtOnceAnswerEachItsOwnHandler) {
    testing::DialogWindow main, preferences;
    ASSERT_NE(main.window(), nullptr) << main.error();
    ASSERT_NE(preferences.window(), nullptr) << preferences.error();
    std::optional<fs::path> opened, cache;
    int answers = 0;
    testing::inside_event_loop([&] {
        show_file_dialog(open_folder_dialog(*main.window()), [&](auto answer) { opened = answer, ++answers; });
        show_file_dialog(disk_cache_location_dialog(*preferences.window()),
                         [&](auto answer) { cache = answer, ++answers; });
        // Numbered in order of arrival, so the first belongs to the main window; the parent checks
        // confirm it.
        const PortalCall first = request(1), second = request(2);
        EXPECT_EQ(first.parent, x11_handle(*main.window()));
        EXPECT_EQ(second.parent, x11_handle(*preferences.window()));
        EXPECT_NE(first.handle, second.handle);
        // Answered in reverse order: matching answers by order instead of by handle would give
        // /var/cache/reelwarden to the dialog that opens a folder.
        portal_desktop->respond(second.handle, 0, {QStringLiteral("file:///var/cache/reelwarden")});
        portal_desktop->respond(first.handle, 0, {QStringLiteral("file:///media/A001")});
        testing::process_until([&] { return answers == 2; });
    });
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(opened, std::optional<fs::path>("/media/A001"));
    EXPECT_EQ(cache, std::optional<fs::path>("/var/cache/reelwarden"));
}

// Qt Quick's own dialog opens where no portal serves the request, and the log says which dialog it is.
TEST_F(FileDialogPortalTest, WithoutAPortalQtQuicksOwnDialogOpens) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    struct Session {
        const char* what;
        bool offered;
        uint version;
        std::function<FileDialogRequest(QQuickWindow&)> make;
        bool portal;  // whether the portal is asked
        const char* log;
    };
    // Version 2 appears twice: choosing a folder falls to Qt Quick's dialog, while importing
    // settings, which chooses a file, still goes to the portal. The choice is thus made for each
    // request and not once for the session.
    const std::vector<Session> sessions = {
        {"no portal", false, 4, [](auto& w) { return open_folder_dialog(w); }, false,
         "info: Open folder: Qt Quick's own dialog; no desktop portal: "
         "Name \"org.freedesktop.portal.Desktop\" does not exist"},
        {"a portal that cannot choose folders", true, 2, [](auto& w) { return open_folder_dialog(w); }, false,
         "info: Open folder: Qt Quick's own dialog; no desktop portal: "
         "the portal's file chooser (version 2) cannot choose folders"},
        {"a portal that opens files only", true, 2, [](auto& w) { return import_settings_dialog(w); }, true,
         "info: Import settings: the desktop portal's file chooser"},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.what);
        // Done for each session, not just in SetUp(), so that received() below counts this
        // session's requests alone.
        portal_desktop->chooser.forget();
        portal_desktop->chooser.set_version(s.version);
        ASSERT_TRUE(portal_desktop->offer(s.offered));
        testing::LogCapture log("reelwarden::dialogs");
        std::vector<std::optional<fs::path>> answers;
        testing::inside_event_loop([&] {
            show_file_dialog(s.make(*owner.window()), [&](auto answer) { answers.push_back(answer); });
            // The log line marks that the kind of dialog is settled; before it, a missing
            // file_dialog object would prove nothing.
            ASSERT_TRUE(testing::process_until([&] { return !log.lines().empty(); }));
            QObject* dialog = owner.window()->findChild<QObject*>(QStringLiteral("file_dialog"));
            EXPECT_EQ(dialog == nullptr, s.portal);
            if (s.portal) {
                // Both branches end in a cancel, so every session expects one call of the handler
                // without a path.
                portal_desktop->respond(request().handle, 1);
            } else if (dialog) {
                // Queued, so the rejection is handled by the event loop and not inside this call.
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
            testing::process_until([&] { return !answers.empty(); });
        });
        // Zero in the folder case at version 2 shows that the portal was not asked at all, rather
        // than asked and then given up.
        EXPECT_EQ(portal_desktop->chooser.received().size(), s.portal ? 1u : 0u);
        EXPECT_EQ(answers, std::vector<std::optional<fs::path>>{std::nullopt});
        EXPECT_EQ(log.lines(), std::vector<std::string>{s.log});
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell

// The desktop is built here rather than in a fixture, because bus address, display and platform
// have to be settled before the one application object is made.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    using reelwarden::ui::shell::portal_desktop;
    std::unique_ptr<reelwarden::ui::shell::PortalDesktop> made;
    // Listing the tests starts no bus and no X server. Where one of the two programs is missing,
    // the pointer stays null and the tests are skipped, not failed.
    if (!::testing::GTEST_FLAG(list_tests) && reelwarden::testing::PrivateBus::available() &&
        reelwarden::testing::have_program("Xvfb")) {
        made = std::make_unique<reelwarden::ui::shell::PortalDesktop>();
        // Published only after a complete start; a desktop that came up halfway is still owned by
        // made and is taken down below.
        if (made->start()) portal_desktop = made.get();
    }
    const int result = RUN_ALL_TESTS();
    // Takes the desktop down inside main(), after the last test, so the application and its
    // connections are gone before static objects are destroyed.
    portal_desktop = nullptr;
    made.reset();
    return result;
}

#include "file_dialog_portal_test.moc"
