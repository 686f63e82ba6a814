#include "ui/shell/file_dialog.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

#include <expected>
#include <functional>
#include <fmt/format.h>
#include <system_error>

#include "base/logging.h"
#include "desktop/file_chooser.h"
#include "desktop/qt_text.h"
#include "ui/shell/dialog_host.h"
#include "ui/shell/dialog_keyboard.h"
#include "ui/shell/folder_listing.h"
#include "ui/shell/messages.h"
#include "ui/shell/toolkit_palette.h"

namespace reelwarden::ui::shell {
namespace {

namespace fs = std::filesystem;

// "ICC profile (*.icc *.icm)", as Qt's dialogs read a filter.
QStringList name_filters(const std::vector<FileFilter>& filters) {
    QStringList out;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        for (const std::string& extension : filter.extensions)
            patterns << QStringLiteral("*.") + desktop::qt_text(extension);
        out << desktop::qt_text(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

// QtQuick.Dialogs' FileDialog.fileMode values.
int file_mode(FileDialogOperation operation) { return operation == FileDialogOperation::save_file ? 2 : 0; }

void configure(QObject& dialog, const FileDialogRequest& request) {
    dialog.setProperty("parentWindow", QVariant::fromValue<QWindow*>(request.parent.data()));
    dialog.setProperty("title", desktop::qt_text(request.title));
    if (request.start_folder) dialog.setProperty("currentFolder", desktop::file_url(*request.start_folder));
    if (request.operation == FileDialogOperation::choose_folder) return;
    dialog.setProperty("nameFilters", name_filters(request.filters));
    // The mode comes first: an open dialog refuses a selected file that does not exist yet.
    dialog.setProperty("fileMode", file_mode(request.operation));
    if (request.operation != FileDialogOperation::save_file) return;
    dialog.setProperty("acceptLabel", QStringLiteral("Save"));
    if (request.file_name) {
        const fs::path folder = request.start_folder.value_or(fs::path());
        const QUrl start = folder.empty() ? dialog.property("currentFolder").toUrl() : desktop::file_url(folder);
        const fs::path named = desktop::path_of_file_url(start) / *request.file_name;
        dialog.setProperty("selectedFile", desktop::file_url(named));
    }
}

struct UnusableAnswer {
    std::string answer;  // as the dialog gave it
    std::string why;
};

std::expected<fs::path, UnusableAnswer> path_of_typed_name(const QString& typed, const QUrl& folder) {
    const fs::path name = desktop::path_of_text(typed);
    if (name.is_absolute()) return name;
    if (!folder.isLocalFile())
        return std::unexpected(
            UnusableAnswer{desktop::utf8_text(typed), "the dialog shows no folder on this computer"});
    return desktop::path_of_file_url(folder) / name;
}

// Qt 6.4's dialog makes a path of a typed name by joining it onto its folder as text ("/folder/" and the
// name, no scheme), also when the name is an absolute path of its own: what follows the folder is what
// was typed.
std::expected<fs::path, UnusableAnswer> path_of_joined_name(const QString& joined, const QUrl& folder) {
    if (folder.isLocalFile()) {
        QString prefix = folder.toLocalFile();
        if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
        if (joined.startsWith(prefix)) return path_of_typed_name(joined.mid(prefix.size()), folder);
    }
    return path_of_typed_name(joined, folder);
}

// A file URL, or the bare path that Qt 6.4's dialog makes of a typed name; a relative one lies in the
// dialog's folder.
std::expected<fs::path, UnusableAnswer> path_of_answer(const QUrl& answer, const QUrl& folder) {
    if (answer.isLocalFile()) return desktop::path_of_file_url(answer);
    if (answer.isEmpty()) return std::unexpected(UnusableAnswer{"An empty answer", "no file was chosen"});
    if (answer.scheme().isEmpty()) return path_of_joined_name(answer.path(), folder);
    return std::unexpected(
        UnusableAnswer{desktop::utf8_text(answer.toDisplayString()), "it is not a file on this computer"});
}

std::string unusable_title(const FileDialogRequest& request) {
    return request.refusal_title.empty() ? request.title : request.refusal_title;
}

// Runs the handler with the chosen path, or says why the answer can't be used and answers none: not
// taken for a Cancel, the user pressed Save or Open and expects something to happen.
void hand_over(const FileDialogRequest& request, std::expected<fs::path, UnusableAnswer> chosen,
               const FileDialogHandler& handler) {
    if (!chosen) {
        base::logging::get("reelwarden::dialogs")
            ->warn("{}: {} can't be used: {}", request.title, chosen.error().answer, chosen.error().why);
        if (request.parent)
            show_message(*request.parent,
                         {MessageLevel::Error, unusable_title(request),
                          fmt::format("{} can't be used: {}.", chosen.error().answer, chosen.error().why)});
        return handler(std::nullopt);
    }
    handler(std::move(*chosen));
}

// The save dialog's file-name field, where a user types a name of their own.
QObject* file_name_field(QObject& popup) { return popup.findChild<QObject*>(QStringLiteral("fileNameTextField")); }

QString file_name_field_text(QObject& popup) {
    QObject* field = file_name_field(popup);
    return field ? field->property("text").toString().trimmed() : QString();
}

// A name typed without an extension takes the one the dialog's filter offers, as the suggested name has it.
fs::path with_filter_extension(fs::path file, const std::vector<FileFilter>& filters) {
    if (file.has_extension() || filters.empty() || filters.front().extensions.empty()) return file;
    file += "." + filters.front().extensions.front();
    return file;
}

// Qt Quick's dialog draws itself as a popup that it moves into the window when it opens, and leaves
// there when it is destroyed (Qt 6.4); one popup would stay behind for every dialog.
QList<QObject*> dialog_popups(QQuickWindow& window) {
    QList<QObject*> popups;
    for (QObject* child : window.children())
        if (child->inherits("QQuickFileDialogImpl") || child->inherits("QQuickFolderDialogImpl")) popups << child;
    return popups;
}

}  // namespace

// Qt's folder dialog lists a folder with Qt's own listing, which leaves out every name that is not UTF-8,
// and picks a row by a name made text. Its rows come from a listing by bytes instead, made again whenever
// the dialog moves to another folder, and the row picked then is one of them: the folder it came from when
// it went up, else the first.
class FolderDialogRows : public QObject {
    Q_OBJECT
public:
    FolderDialogRows(QObject& popup, QObject& view) : QObject(&popup), popup_(popup), view_(view) {
        shown_ = popup.property("currentFolder").toUrl();
        listing_.list(desktop::path_of_file_url(shown_));
        view.setProperty("model", QVariant::fromValue<QObject*>(&listing_));
        select(0);
        connect(&popup, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(on_folder_changed(QUrl)));
    }

private Q_SLOTS:
    void on_folder_changed(const QUrl& folder) {
        const QUrl came_from = shown_;
        shown_ = folder;
        listing_.list(desktop::path_of_file_url(folder));
        select(std::max(listing_.row_of(came_from), 0));
    }

private:
    void select(int row) {
        if (row >= listing_.rowCount()) row = -1;
        view_.setProperty("currentIndex", row);
        popup_.setProperty("selectedFolder", row < 0 ? shown_ : listing_.url_at(row));
    }

    QObject& popup_;
    QObject& view_;
    FolderListing listing_;
    QUrl shown_;
};

namespace {

// The list of folders, by the name its style gives it (Fusion's, or the others').
QObject* folder_list_view(QObject& popup) {
    QObject* view = popup.findChild<QObject*>(QStringLiteral("fileDialogListView"));
    return view ? view : popup.findChild<QObject*>(QStringLiteral("folderDialogListView"));
}

void list_folders_by_bytes(QObject& popup) {
    if (QObject* view = folder_list_view(popup)) new FolderDialogRows(popup, *view);
}

}  // namespace

// Qt 6.4's save dialog selects the first entry of each folder it moves to, or nothing, and its file-name
// field shows what is selected: a move to another folder would take the suggested or typed name away.
// The name stays, as on other desktops, where the dialog selects a folder or nothing.
class SaveNameKeeper : public QObject {
    Q_OBJECT
public:
    SaveNameKeeper(QObject& popup, QObject& field)
        : QObject(&popup), popup_(popup), field_(field), name_(popup.property("fileName").toString()) {
        connect(&field, SIGNAL(textChanged()), this, SLOT(on_text_changed()));
        connect(&popup, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(on_selected(QUrl)));
    }

private Q_SLOTS:
    // Only what the user types is the name: the field also shows each entry the dialog selects.
    void on_text_changed() {
        if (field_.property("activeFocus").toBool()) name_ = field_.property("text").toString();
    }
    void on_selected(const QUrl& file) {
        std::error_code error;
        const bool no_file = file.isEmpty() ||
                             (file.isLocalFile() && fs::is_directory(desktop::path_of_file_url(file), error));
        if (no_file && !name_.trimmed().isEmpty()) popup_.setProperty("fileName", name_);
    }

private:
    QObject& popup_;
    QObject& field_;
    QString name_;
};

// Carries one dialog's answer to its handler, then lets the dialog and its popup go.
class FileDialogSession : public QObject {
    Q_OBJECT
public:
    FileDialogSession(QObject& dialog, FileDialogRequest request, FileDialogHandler handler)
        : QObject(&dialog), dialog_(dialog), request_(std::move(request)), handler_(std::move(handler)) {
        connect(&dialog, SIGNAL(accepted()), this, SLOT(on_accepted()));
        connect(&dialog, SIGNAL(rejected()), this, SLOT(on_rejected()));
    }
    void set_popup(QObject* popup) {
        popup_ = popup;
        // Return in the file-name field saves, as Save does; queued, after the field has handed its name over.
        if (QObject* field = request_.operation == FileDialogOperation::save_file ? file_name_field(*popup) : nullptr) {
            connect(field, SIGNAL(accepted()), popup, SLOT(accept()), Qt::QueuedConnection);
            new SaveNameKeeper(*popup, *field);
        }
    }

private Q_SLOTS:
    void on_accepted() {
        if (!handler_) return;
        auto chosen = answer();
        hand_over(request_, std::move(chosen), release());
    }
    void on_rejected() {
        if (handler_) release()(std::nullopt);
    }

private:
    // What the user chose. In a save dialog that is the name in its file-name field as they see it
    // when they press Save: the dialog takes a typed name over only once the field has lost the focus.
    std::expected<fs::path, UnusableAnswer> answer() const {
        const QUrl folder = dialog_.property("currentFolder").toUrl();
        if (request_.operation == FileDialogOperation::choose_folder)
            return path_of_answer(dialog_.property("selectedFolder").toUrl(), folder);
        std::expected<fs::path, UnusableAnswer> chosen = path_of_answer(dialog_.property("selectedFile").toUrl(),
                                                                        folder);
        if (request_.operation != FileDialogOperation::save_file) return chosen;
        const QString typed = popup_ ? file_name_field_text(*popup_) : QString();
        if (!typed.isEmpty() && !(chosen && desktop::path_of_text(typed) == chosen->filename()))
            chosen = path_of_typed_name(typed, folder);
        if (chosen) *chosen = with_filter_extension(std::move(*chosen), request_.filters);
        return chosen;
    }

    // The handler, once: the dialog and its popup go once the popup has closed.
    FileDialogHandler release() {
        FileDialogHandler handler = std::move(handler_);
        handler_ = nullptr;
        // The popup answers as its closing starts, and is still fading out.
        if (popup_ && popup_->property("visible").toBool())
            connect(popup_, SIGNAL(closed()), this, SLOT(let_go()), Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(this, "let_go", Qt::QueuedConnection);
        return handler;
    }

private Q_SLOTS:
    void let_go() {
        if (let_go_) return;
        let_go_ = true;
        if (popup_) hide_items_of(*popup_);
        dialog_.deleteLater();
        if (popup_) popup_->deleteLater();  // after the dialog, which still knows it
    }

private:
    // Qt 6.4 tears a popup down item by item, each shown again for a moment as it leaves its parent
    // and announced to assistive technology while its children are half destroyed: with a screen
    // reader listening that crashes. Items hidden beforehand change nothing as they go.
    static void hide_items_of(QObject& popup) {
        const std::function<void(QQuickItem&)> hide = [&hide](QQuickItem& item) {
            for (QQuickItem* child : item.childItems()) hide(*child);
            item.setVisible(false);
        };
        for (QQuickItem* item : popup.findChildren<QQuickItem*>()) hide(*item);
    }

    bool let_go_ = false;
    QObject& dialog_;
    QPointer<QObject> popup_;
    FileDialogRequest request_;
    FileDialogHandler handler_;
};

FileDialogRequest file_dialog_request(QQuickWindow& parent, std::string title, FileDialogOperation operation,
                                      const std::optional<fs::path>& start_folder) {
    FileDialogRequest request;
    request.parent = &parent;
    request.title = std::move(title);
    request.operation = operation;
    std::error_code error;
    if (start_folder && fs::is_directory(*start_folder, error)) request.start_folder = start_folder;
    return request;
}

namespace {

// Qt Quick's dialog: the desktop's toolkit dialog where a platform theme offers one, else Qt Quick's own.
void show_toolkit_dialog(const FileDialogRequest& request, FileDialogHandler handler, const std::string& no_portal) {
    if (!request.parent) return log_dialog_failure("its window is gone");
    const char* file = request.operation == FileDialogOperation::choose_folder ? "FolderChooser.qml"
                                                                               : "FileChooser.qml";
    auto made = make_dialog_object(*request.parent, file);
    if (!made) return log_dialog_failure(made.error());
    QObject& dialog = **made;
    dialog.setObjectName(QStringLiteral("file_dialog"));
    dialog.setParent(request.parent.data());
    configure(dialog, request);
    // Qt's own dialog paints with its window's palette.
    follow_style_in_palette(*request.parent, dialog);
    auto* session = new FileDialogSession(dialog, request, std::move(handler));
    const QList<QObject*> earlier = dialog_popups(*request.parent);
    QMetaObject::invokeMethod(&dialog, "open");
    if (!dialog.property("visible").toBool()) {
        delete &dialog;
        return log_dialog_failure("the dialog stayed hidden; are Qt Quick's dialog and control modules installed?");
    }
    bool own = false;
    for (QObject* popup : dialog_popups(*request.parent)) {
        if (earlier.contains(popup)) continue;
        own = true;
        // The dialog belongs to its window, as a system dialog does: while it is open nothing behind it
        // takes a click or an assistive tool's action (Qt 6.4 opens it modeless). The window keeps its look.
        popup->setProperty("dim", false);
        popup->setProperty("modal", true);
        session->set_popup(popup);
        follow_style_in_path_bars(*request.parent, *popup);
        fit_for_keyboard(*popup);
        if (request.operation == FileDialogOperation::choose_folder) list_folders_by_bytes(*popup);
    }
    base::logging::get("reelwarden::dialogs")
        ->info("{}: {}; no desktop portal: {}", request.title,
               own ? "Qt Quick's own dialog" : "the desktop's toolkit dialog", no_portal);
}

desktop::FileChooserOperation chooser_operation(FileDialogOperation operation) {
    switch (operation) {
        case FileDialogOperation::choose_folder: return desktop::FileChooserOperation::choose_folder;
        case FileDialogOperation::open_file: return desktop::FileChooserOperation::open_file;
        case FileDialogOperation::save_file: return desktop::FileChooserOperation::save_file;
    }
    return desktop::FileChooserOperation::choose_folder;
}

// The portal knows an X11 window by its id; elsewhere (Wayland) Qt 6.4 has no handle to give it.
std::string parent_window_handle(QQuickWindow& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    return fmt::format("x11:{:x}", window.winId());
}

desktop::FileChooserRequest chooser_request(const FileDialogRequest& request) {
    desktop::FileChooserRequest out;
    out.parent_window = parent_window_handle(*request.parent);
    out.title = request.title;
    out.operation = chooser_operation(request.operation);
    out.current_folder = request.start_folder;
    out.current_name = request.file_name;
    for (const FileFilter& filter : request.filters) out.filters.push_back({filter.name, filter.extensions});
    return out;
}

// The portal's answer, taken as Qt Quick's dialog's is; where no portal served, Qt Quick's dialog opens.
void take_chooser_answer(const FileDialogRequest& request, FileDialogHandler handler,
                         desktop::FileChooserAnswer answer) {
    using Outcome = desktop::FileChooserAnswer::Outcome;
    if (answer.outcome == Outcome::no_chooser) return show_toolkit_dialog(request, std::move(handler), answer.why);
    if (answer.outcome == Outcome::cancelled) return handler(std::nullopt);
    // The desktop's dialog has joined a typed name onto its folder already.
    auto chosen = path_of_answer(answer.uri, QUrl());
    if (chosen && request.operation == FileDialogOperation::save_file)
        *chosen = with_filter_extension(std::move(*chosen), request.filters);
    hand_over(request, std::move(chosen), handler);
}

}  // namespace

void show_file_dialog(const FileDialogRequest& request, FileDialogHandler handler) {
    if (const auto why = why_dialogs_cannot_open()) return log_dialog_failure(*why);
    if (!request.parent) return log_dialog_failure("its window is gone");
    desktop::ask_file_chooser(chooser_request(request),
                              [request, handler = std::move(handler)](desktop::FileChooserAnswer answer) mutable {
                                  take_chooser_answer(request, std::move(handler), std::move(answer));
                              });
}

}  // namespace reelwarden::ui::shell

#include "file_dialog.moc"
