/*
 * Passes the window's calls from QML on to the controller's handlers and serves the picture shown
 * under a dragged volume. The invokables hand their arguments on; roles are turned into Slot
 * values, and the text and URLs of a drop are first sorted into a DragData. The picture goes
 * another way: it is stored in a DragPictures object shared with the engine's image provider, and
 * then a new URL is published for QML to load. That order matters, because a URL published first
 * could fetch the picture before it.
 */
#include "ui/ingest/ingest_window_state.h"

#include <QQuickImageProvider>

#include <mutex>

#include "desktop/qt_text.h"
#include "platform/desktop_words.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::ingest {

// The newest drag picture, which the image provider hands out on the engine's loader thread.
class DragPictures {
public:
    // Copying a QImage shares its pixels, so the lock is held only briefly.
    void set(const QImage& picture) {
        std::lock_guard lock(mutex_);
        picture_ = picture;
    }
    // Returned by value, so a reader keeps its picture even if set() replaces it meanwhile.
    QImage get() const {
        std::lock_guard lock(mutex_);
        return picture_;
    }

private:
    mutable std::mutex mutex_;
    QImage picture_;
};

namespace {

// Used both to register the provider and to build the picture URLs. The two must agree, or the
// engine finds no provider for the URL.
const QString drag_picture_provider = QStringLiteral("ingest-drag");

// Shares ownership of the pictures instead of pointing at the window's record, so a request that
// arrives after the record is gone still has something to read.
class DragPictureProvider : public QQuickImageProvider {
public:
    explicit DragPictureProvider(std::shared_ptr<const DragPictures> pictures)
        : QQuickImageProvider(QQuickImageProvider::Image), pictures_(std::move(pictures)) {}

    // The id in the URL is ignored: whichever number is asked for, the newest picture is returned,
    // at its own size and not the requested one. It is fetched once, so the size reported belongs
    // to the picture returned.
    QImage requestImage(const QString&, QSize* size, const QSize&) override {
        const QImage picture = pictures_->get();
        if (size) *size = picture.size();
        return picture;
    }

private:
    std::shared_ptr<const DragPictures> pictures_;
};

// A text/plain line that only repeats one of the dragged URLs, as a file manager writes it.
bool echoes_urls(const QString& text, const QList<QUrl>& urls) {
    bool any_line = false;
    for (const QString& raw : text.split(u'\n')) {
        // Trimming also removes the carriage return that a line ending in CRLF keeps after the
        // split at the line feed.
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        any_line = true;
        const bool repeated = std::ranges::any_of(urls, [&](const QUrl& url) {
            return line == url.toString() || line == QString::fromUtf8(url.toEncoded()) ||
                   (url.isLocalFile() && line == url.toLocalFile());
        });
        // One line that is not among the URLs makes the whole text a payload of its own.
        if (!repeated) return false;
    }
    // Text made of blank lines alone repeats nothing, so it does not count as an echo.
    return any_line;
}

}  // namespace

DragData make_drag_data(const QString& text, const QList<QUrl>& urls) {
    DragData data;
    // Without URLs no line can be an echo, so any text that is not empty is kept. Text and files
    // can both be set when the text says more than the URLs do.
    if (!text.isEmpty() && !echoes_urls(text, urls)) data.text = desktop::utf8_text(text);
    // The list is set as soon as there are URLs, even if none is a local file: dragging a web link
    // gives an empty list, while a drag without URLs gives no list at all.
    if (!urls.isEmpty()) {
        std::vector<std::filesystem::path> files;
        for (const QUrl& url : urls)
            if (url.isLocalFile()) files.push_back(desktop::path_of_file_url(url));
        data.files = std::move(files);
    }
    return data;
}

QString default_reveal_label() { return desktop::qt_text(platform::show_in_file_manager_label); }

IngestWindowState::IngestWindowState(QObject* parent)
    : QObject(parent),
      volumes_(this),
      preview_rows_(this),
      destination_warnings_(this),
      health_rows_(this),
      time_shift_groups_(this),
      drag_pictures_(std::make_shared<DragPictures>()) {
    // Runs after drag_pictures_ is created, which the provider needs. With any other parent, or
    // none, no provider is registered here.
    if (auto* engine = qobject_cast<QQmlEngine*>(parent)) serve_drag_pictures(*engine);
}

IngestWindowState::~IngestWindowState() = default;

// QML's hook for creating the singleton. It hands out the record window_global keeps for this
// engine instead of building one of its own.
IngestWindowState* IngestWindowState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_global<IngestWindowState>(*qml);
}

// Stores the picture before its URL changes, since the change is what makes QML load it.
void IngestWindowState::set_volume_drag_picture(const QImage& picture) {
    drag_pictures_->set(picture);
    set_volume_drag_image(picture.isNull()
                              ? QString()
                              : QStringLiteral("image://%1/%2").arg(drag_picture_provider).arg(++drag_picture_serial_));
}

// The provider holds the same DragPictures object, so later pictures reach it without registering
// it again.
void IngestWindowState::serve_drag_pictures(QQmlEngine& engine) const {
    engine.addImageProvider(drag_picture_provider, new DragPictureProvider(drag_pictures_));
}

// Builds the same DragData as drop(), so the question and the drop itself are judged on equal
// terms. The cast does not check the role, so the window must pass a valid Slot number.
bool IngestWindowState::accepts_drop(int role, const QString& text, const QList<QUrl>& urls) const {
    return on_accepts_drop(static_cast<Slot>(role), make_drag_data(text, urls));
}
void IngestWindowState::drop(int role, const QString& text, const QList<QUrl>& urls) const {
    on_drop(static_cast<Slot>(role), make_drag_data(text, urls));
}
QString IngestWindowState::drag_text(const QString& key) const { return on_drag_text(key); }
void IngestWindowState::drag_image(double x, double y, double width, double height, double pointer_x,
                                   double pointer_y) const {
    on_drag_image(x, y, width, height, pointer_x, pointer_y);
}
void IngestWindowState::volume_action(const QString& key, const QString& word) const { on_volume_action(key, word); }
// The role is cast unchecked here too, while the kind, group and destination numbers below go on
// as plain integers.
void IngestWindowState::choose_folder(int role) const { on_choose_folder(static_cast<Slot>(role)); }
void IngestWindowState::source_path(const QString& folder) const { on_source_path(folder); }
void IngestWindowState::primary_path(const QString& path) const { on_primary_path(path); }
void IngestWindowState::source_action(const QString& word) const { on_source_action(word); }
void IngestWindowState::primary_action(const QString& word) const { on_primary_action(word); }
void IngestWindowState::backup_action(const QString& word) const { on_backup_action(word); }
void IngestWindowState::toggle_media_type(int kind) const { on_toggle_media_type(kind); }
void IngestWindowState::media_types_all(const QString& which) const { on_media_types_all(which); }
void IngestWindowState::options_changed() const { on_options_changed(); }
void IngestWindowState::project_changed() const { on_project_changed(); }
void IngestWindowState::open_options() const { on_open_options(); }
void IngestWindowState::close_options(bool keep) const { on_close_options(keep); }
void IngestWindowState::apply_options() const { on_apply_options(); }
void IngestWindowState::revert_options() const { on_revert_options(); }
void IngestWindowState::edit_metadata_template() const { on_edit_metadata_template(); }
void IngestWindowState::edit_template(int kind) const { on_edit_template(kind); }
void IngestWindowState::template_default() const { on_template_default(); }
void IngestWindowState::close_template(bool accept) const { on_close_template(accept); }
void IngestWindowState::check_health(int destination) const { on_check_health(destination); }
void IngestWindowState::speed_test() const { on_speed_test(); }
void IngestWindowState::stop_test() const { on_stop_test(); }
void IngestWindowState::close_health() const { on_close_health(); }
void IngestWindowState::open_time_shift() const { on_open_time_shift(); }
void IngestWindowState::shift_minutes(int group, const QString& days, const QString& hours,
                                      const QString& minutes) const {
    // The three amounts are passed on as the texts they came in; nothing is parsed or checked at
    // this point.
    on_shift_minutes(group, days, hours, minutes);
}
void IngestWindowState::shift_first_file(int group, const QString& text) const { on_shift_first_file(group, text); }
void IngestWindowState::use_suggested_shift(int group) const { on_use_suggested_shift(group); }
void IngestWindowState::clear_shifts() const { on_clear_shifts(); }
void IngestWindowState::close_time_shift(bool apply) const { on_close_time_shift(apply); }
void IngestWindowState::retry_uploads() const { on_retry_uploads(); }
void IngestWindowState::start() const { on_start(); }
void IngestWindowState::close() const { on_close(); }
// Kept apart from close(): each has its own handler, so the controller can treat the two
// differently.
void IngestWindowState::close_requested() const { on_close_requested(); }

}  // namespace reelwarden::ui::ingest
