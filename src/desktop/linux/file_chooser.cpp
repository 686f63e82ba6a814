/*
 * Talks to the portal's file chooser through asynchronous D-Bus calls, with one self-deleting
 * object per dialog. Control runs through callbacks: the interface version is read, the Response
 * signal is subscribed to, the dialog is opened, and the reply to that may move the subscription
 * to another path. The user's choice comes later, in the signal. The outcomes meet in one function
 * that schedules the deletion and hands the answer to the handler. The structs and their stream
 * operators give Qt the wire form of the dialog's filters.
 */
#include "desktop/file_chooser.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QList>
#include <QVariantMap>

#include <atomic>

#include "base/logging.h"
#include "base/utf8_path.h"
#include "desktop/qt_text.h"

namespace reelwarden::desktop {
namespace {

// The portal's filter: a name and its patterns, each a kind (0: a glob, 1: a MIME type) and the pattern.
struct PortalPattern {
    uint kind = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

}  // namespace
}  // namespace reelwarden::desktop

// The macro has to stand at global scope, after the types are complete and before their first use
// as meta types, hence the break in the namespaces.
Q_DECLARE_METATYPE(reelwarden::desktop::PortalPattern)
Q_DECLARE_METATYPE(reelwarden::desktop::PortalFilter)

namespace reelwarden::desktop {
namespace {

// Written as the D-Bus structure (us). The order and types of the fields are the wire format, so
// the reading operator must take them in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalPattern& pattern) {
    out.beginStructure();
    out << pattern.kind << pattern.pattern;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalPattern& pattern) {
    in.beginStructure();
    in >> pattern.kind >> pattern.pattern;
    in.endStructure();
    return in;
}
// Written as (sa(us)): the name, then the array of patterns, each of which goes through the
// operator for PortalPattern.
QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& filter) {
    out.beginStructure();
    out << filter.name << filter.patterns;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& filter) {
    in.beginStructure();
    in >> filter.name >> filter.patterns;
    in.endStructure();
    return in;
}

const QString portal_service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portal_path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooser_interface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString request_interface = QStringLiteral("org.freedesktop.portal.Request");

// Choosing a folder came with the third version of the interface.
constexpr uint folder_version = 3;

QString bus_error_text(const QDBusError& error) { return error.message().isEmpty() ? error.name() : error.message(); }

// A filter "ICC profile" with the extensions "icc" and "icm" keeps its name and gets the patterns
// {0, "*.icc"} and {0, "*.icm"}.
PortalFilter portal_filter(const FileChooserFilter& filter) {
    PortalFilter out{qt_text(filter.name), {}};
    for (const std::string& extension : filter.extensions)
        out.patterns.push_back({0, QStringLiteral("*.") + qt_text(extension)});
    return out;
}

// A path as the portal takes it: its bytes, ended by a zero byte.
QByteArray portal_bytes(const std::filesystem::path& path) {
    const std::string bytes = base::utf8_path(path);
    QByteArray out(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // QByteArray does not count its own terminator in its size, so without this the zero byte
    // would not be sent.
    out.append('\0');
    return out;
}

QVariantMap portal_options(const FileChooserRequest& request, const QString& token) {
    // The token has to be the one given to request_path, or the answer would come on a path other
    // than the one first listened to.
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (request.operation == FileChooserOperation::choose_folder) options[QStringLiteral("directory")] = true;
    if (!request.filters.empty()) {
        QList<PortalFilter> filters;
        for (const FileChooserFilter& filter : request.filters) filters.push_back(portal_filter(filter));
        options[QStringLiteral("filters")] = QVariant::fromValue(filters);
        // constFirst needs a list that is not empty, which the test around this block ensures.
        options[QStringLiteral("current_filter")] = QVariant::fromValue(filters.constFirst());
    }
    if (request.current_folder) options[QStringLiteral("current_folder")] = portal_bytes(*request.current_folder);
    if (request.operation == FileChooserOperation::save_file && request.current_name)
        options[QStringLiteral("current_name")] = qt_text(*request.current_name);
    return options;
}

// The object path on which the portal answers a request with this token: the caller's unique name
// without its colon, dots as underscores.
QString request_path(const QDBusConnection& bus, const QString& token) {
    // ":1.42" becomes "1_42", so with the token "reelwarden1" the path ends in
    // "request/1_42/reelwarden1".
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

QString next_token() {
    // Counts up from 1 within the process, so two dialogs open at the same time have different
    // tokens and do not receive each other's answers.
    static std::atomic<unsigned> count{0};
    return QStringLiteral("reelwarden%1").arg(++count);
}

// One request: the interface's version first (which also tells whether a portal is there), then the
// dialog, then its Response signal. Deletes itself once the handler has run.
class PortalFileChooser : public QObject {
    Q_OBJECT
public:
    // The application object is the parent, so a request still open when the application goes is
    // destroyed with it.
    PortalFileChooser(QDBusConnection bus, FileChooserRequest request, FileChooserHandler handler)
        : QObject(QCoreApplication::instance()),
          bus_(std::move(bus)),
          request_(std::move(request)),
          handler_(std::move(handler)) {}

    void start() {
        QDBusMessage get = QDBusMessage::createMethodCall(
            portal_service, portal_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << chooser_interface << QStringLiteral("version");
        // A portal that is not running is not started for it: that could keep the dialog waiting for seconds.
        get.setAutoStartService(false);
        // Waits at most 2000 ms; a timeout arrives as an error reply, which on_version turns into
        // no_chooser.
        watch(bus_.asyncCall(get, 2000), [this](const QDBusMessage& reply) { on_version(reply); });
    }

private Q_SLOTS:
    void on_response(uint response, const QVariantMap& results) {
        bus_.disconnect(QString(), handle_, request_interface, QStringLiteral("Response"), this,
                        SLOT(on_response(uint, QVariantMap)));
        // The portal sends 0 for a choice, 1 when the user cancelled and another value when the
        // dialog ended some other way. That last case is logged, but the caller gets the same
        // cancelled answer.
        if (response == 0) {
            // One URI is enough, because portal_options does not ask for multiple selection.
            const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
            const QString uri = uris.isEmpty() ? QString() : uris.constFirst();
            // A name that is not UTF-8 comes percent-encoded; the URL keeps those bytes as they are.
            return finish({FileChooserAnswer::Outcome::chosen, QUrl::fromEncoded(uri.toUtf8()), {}});
        }
        if (response != 1)
            base::logging::get("reelwarden::dialogs")
                ->warn("{}: the desktop's file chooser ended without an answer ({})", request_.title, response);
        finish({FileChooserAnswer::Outcome::cancelled, {}, {}});
    }

private:
    template <class OnReply>
    void watch(const QDBusPendingCall& call, OnReply on_reply) {
        // The watcher is a child of this object, so once the object is gone `on_reply`, which
        // holds `this`, cannot run. The watcher goes through deleteLater because it is still
        // emitting its signal at that point.
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [on_reply](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            on_reply(done->reply());
        });
    }

    void on_version(const QDBusMessage& reply) {
        // With auto-start off, a portal that is not running shows up here as an error reply.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return no_chooser(bus_error_text(QDBusError(reply)));
        // Properties.Get wraps the number in a variant. A portal of version 2 is then turned away
        // for choosing a folder, but still serves opening and saving.
        const uint version = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
        if (request_.operation == FileChooserOperation::choose_folder && version < folder_version)
            return no_chooser(
                QStringLiteral("the portal's file chooser (version %1) cannot choose folders").arg(version));
        const QString token = next_token();
        // Listened for before asking, so that a quick answer is not missed.
        handle_ = request_path(bus_, token);
        listen(handle_);
        const bool save = request_.operation == FileChooserOperation::save_file;
        QDBusMessage open = QDBusMessage::createMethodCall(
            portal_service, portal_path, chooser_interface,
            save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
        open << qt_text(request_.parent_window) << qt_text(request_.title) << portal_options(request_, token);
        open.setAutoStartService(false);
        // This reply carries only the handle of the request; the choice itself comes through
        // on_response.
        watch(bus_.asyncCall(open), [this](const QDBusMessage& opened) { on_opened(opened); });
    }

    void on_opened(const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // No dialog was opened for this request, so the subscription is taken back before
            // giving up.
            unlisten(handle_);
            return no_chooser(bus_error_text(QDBusError(reply)));
        }
        // An older portal answers on a path of its own choosing.
        const QString handle = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        if (!handle.isEmpty() && handle != handle_) {
            unlisten(handle_);
            // Has to follow the move, because on_response disconnects by this path.
            handle_ = handle;
            listen(handle_);
        }
        base::logging::get("reelwarden::dialogs")->info("{}: the desktop portal's file chooser", request_.title);
    }

    // The slot is found by the text of its signature, so a change to the parameters of on_response
    // must be repeated here and in both disconnect calls, which only match a connection made with
    // the same arguments.
    void listen(const QString& path) {
        bus_.connect(QString(), path, request_interface, QStringLiteral("Response"), this,
                     SLOT(on_response(uint, QVariantMap)));
    }
    void unlisten(const QString& path) {
        bus_.disconnect(QString(), path, request_interface, QStringLiteral("Response"), this,
                        SLOT(on_response(uint, QVariantMap)));
    }

    void no_chooser(const QString& why) { finish({FileChooserAnswer::Outcome::no_chooser, {}, utf8_text(why)}); }

    void finish(FileChooserAnswer answer) {
        // An empty handler means that the answer was already given, so a late reply cannot deliver
        // a second one.
        if (!handler_) return;
        // Moved out before the call, so that anything the handler sets off, such as a nested event
        // loop, finds handler_ empty. The object goes through deleteLater, not delete, since this
        // runs inside its own slots and callbacks.
        FileChooserHandler handler = std::move(handler_);
        handler_ = nullptr;
        deleteLater();
        handler(std::move(answer));
    }

    QDBusConnection bus_;
    FileChooserRequest request_;
    FileChooserHandler handler_;
    // The path now listened on: first the predicted one, then the portal's own if that differs.
    QString handle_;
};

}  // namespace

void ask_file_chooser(const FileChooserRequest& request, FileChooserHandler handler) {
    // Registration has to come before the filters are first written to a message; the static makes
    // it happen once per process.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalPattern>();
        qDBusRegisterMetaType<QList<PortalPattern>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Here the handler runs before this function returns, so callers must be ready for the answer
    // during the call itself.
    if (!bus.isConnected())
        return handler({FileChooserAnswer::Outcome::no_chooser, {}, utf8_text(bus_error_text(bus.lastError()))});
    (new PortalFileChooser(std::move(bus), request, std::move(handler)))->start();
}

}  // namespace reelwarden::desktop

#include "file_chooser.moc"
