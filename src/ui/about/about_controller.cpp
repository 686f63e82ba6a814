/*
 * Turns clicks in the About and Licences windows into state changes and hook calls. The
 * constructor writes the texts that stay fixed and installs the handlers of both window states; a
 * request then arrives through a state, is worked out here, and its result goes back into the
 * state or out through a hook. The licence entries are built when the Licences window is asked
 * for, and search, detail and saving all read that one list. Two timers run beside this: one ends
 * the "Copied" note, the other refreshes the tool rows once ExifTool's start has ended.
 */
#include "ui/about/about_controller.h"

#include <QtGlobal>

#include <chrono>
#include <fmt/format.h>

#include "about_window/build_line.h"
#include "about_window/licence_notices.h"
#include "about_window/licence_search.h"
#include "about_window/notices_text.h"
#include "about_window/tool_versions.h"
#include "base/logging.h"
#include "desktop/open_link.h"
#include "desktop/qt_text.h"
#include "exiftool/exiftool.h"
#include "version.h"

#ifndef REELWARDEN_WEBSITE
// A build that defines this must give a quoted literal, because QStringLiteral takes nothing else.
#define REELWARDEN_WEBSITE ""
#endif

namespace reelwarden::ui::about {
namespace {

// How often About looks again whether ExifTool, still starting, has said its version.
constexpr std::chrono::milliseconds exiftool_start_poll{200};

auto log() { return base::logging::get("reelwarden::about"); }

// Feeds both the tool rows and the licence entries, so the two windows take their versions from
// the same source. A null cell gives `no_version`.
about_window::FixedEntryInputs entry_inputs(const exiftool::ExifToolCell* exiftool) {
    return about_window::FixedEntryInputs{
        .app_version = reelwarden::version,
        .exiftool_version = exiftool ? about_window::exiftool_version_text(*exiftool)
                                     : std::string(about_window::no_version),
        .ffmpeg_version = about_window::ffmpeg_version_text(),
        .ffmpeg_gpl = about_window::ffmpeg_is_gpl(),
    };
}

}  // namespace

QString about_clipboard_text() {
    return desktop::qt_text(fmt::format("Reelwarden {} (build {})", reelwarden::version, about_window::build_line()));
}

// qVersion() answers for the Qt library loaded at run time, not the one compiled against, so the
// text stays right when the user puts in another build of Qt.
QString built_with_text() { return QStringLiteral("Qt %1, LGPL-3.0").arg(QString::fromLatin1(qVersion())); }

// The handlers look up `hooks_` when they run, not when they are installed, which is why the hooks
// can be set after construction.
AboutController::AboutController(AboutWindowState& about, LicencesWindowState& licences,
                                 std::shared_ptr<const exiftool::ExifToolCell> exiftool, SteadyClock clock,
                                 QObject* parent)
    : QObject(parent),
      about_(about),
      about_for_timer_(&about),
      licences_(licences),
      exiftool_(std::move(exiftool)),
      clock_(std::move(clock)) {
    copied_timer_.setSingleShot(true);
    copied_timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the note up to 75 ms early
    connect(&copied_timer_, &QTimer::timeout, this, &AboutController::end_copied_note);
    exiftool_timer_.setInterval(exiftool_start_poll);
    connect(&exiftool_timer_, &QTimer::timeout, this, &AboutController::on_exiftool_timer);
    fill_fixed_texts();
    about_.on_copy_build_line = [this] { copy_build_line(); };
    about_.on_open_link = [this](const QString& address) { open_link(address); };
    about_.on_show_licences = [this] { show_licences(); };
    about_.on_open_metadata_prefs = [this] { hooks_.open_metadata_prefs(); };
    about_.on_close = [this] { hooks_.hide_about(); };
    licences_.on_select = [this](const QString& id) { show_licence(id); };
    // The edited text is ignored here: the search reads `search_text`, which the field has stored
    // before it reports the edit.
    licences_.on_search_edited = [this](const QString&) { apply_licence_search(); };
    licences_.on_show_all_components = [this] { show_all_components(); };
    licences_.on_open_link = [this](const QString& address) { open_link(address); };
    licences_.on_save_notices = [this] { save_notices(); };
    licences_.on_close = [this] { hooks_.hide_licences(); };
}

void AboutController::fill_fixed_texts() {
    about_.set_version(desktop::qt_text(reelwarden::version));
    about_.set_build_line(desktop::qt_text(about_window::build_line()));
    about_.set_maker_line(QStringLiteral("Made by the Reelwarden authors"));
    about_.set_copyright_line(
        desktop::qt_text(fmt::format("Copyright \u00A9 {} the Reelwarden authors", about_window::build_year())));
    about_.set_website(QStringLiteral(REELWARDEN_WEBSITE));
    about_.set_disclaimer(desktop::qt_text(about_window::disclaimer));
    about_.set_built_with(built_with_text());
    licences_.set_toolkit_licence(QStringLiteral("GNU Lesser General Public License v3.0"));
    licences_.set_toolkit_note(QStringLiteral(
        "Reelwarden uses Qt's shared libraries under the LGPL; you may replace them with your own build of Qt."));
    licences_.set_toolkit_terms(QStringLiteral("www.gnu.org/licenses/lgpl-3.0.html"));
}

// The state is brought up to date before the hook runs, so the window does not come up with old
// rows or an old "Copied".
void AboutController::show_about_window() {
    set_tool_rows();
    // Shown while ExifTool starts, its row follows the start to its end.
    if (exiftool_ && exiftool_->starting()) exiftool_timer_.start();
    about_.set_copied(false);
    hooks_.show_about();
}

// The timer repeats, so returning early simply waits for the next tick. If the start ends 450 ms
// after the timer began, the ticks at 200 and 400 ms return and the one at 600 ms stops the timer
// and fills the rows once more.
void AboutController::on_exiftool_timer() {
    if (exiftool_ && exiftool_->starting()) return;
    exiftool_timer_.stop();
    set_tool_rows();
}

// Replaces the whole list, as versions and places may differ from the last show. Only the exiftool
// row sets the last field, `metadata_hint`; without a cell its place reads "Not found".
void AboutController::set_tool_rows() {
    const about_window::FixedEntryInputs inputs = entry_inputs(exiftool_.get());
    about_.tools().set_rows({
        AboutToolInfo{
            "exiftool", desktop::qt_text(inputs.exiftool_version), "Artistic License or GPL",
            desktop::qt_text(exiftool_ ? about_window::exiftool_place_text(*exiftool_) : std::string("Not found")),
            true},
        AboutToolInfo{"FFmpeg", desktop::qt_text(inputs.ffmpeg_version),
                      desktop::qt_text(about_window::ffmpeg_licence_id(inputs.ffmpeg_gpl)),
                      desktop::qt_text(about_window::ffmpeg_place_text()), false},
        AboutToolInfo{
            "Blackmagic RAW SDK", desktop::qt_text(about_window::no_version), "Not included in this build", {}, false},
    });
}

void AboutController::copy_build_line() {
    desktop::copy_to_clipboard(about_clipboard_text());
    about_.set_copied(true);
    // The deadline comes from `clock_`, which the caller can supply, while the timer runs on real
    // time; end_copied_note() lets the deadline decide. Copies at 0 and 1000 ms move it from 1500
    // to 2500 ms.
    copied_until_ = clock_() + copied_note_time;  // a copy while the note shows starts the 1.5 s again
    copied_timer_.start(copied_note_time);
}

void AboutController::end_copied_note() {
    // Rounded up, so that a rest below one millisecond still counts: 0.3 ms left becomes 1 ms and
    // the timer runs again, where truncation would give 0 and end the note early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(copied_until_ - clock_());
    if (left.count() > 0) return copied_timer_.start(left);
    // Needed when this is called directly after the deadline while the timer is still pending.
    copied_timer_.stop();
    if (about_for_timer_) about_for_timer_->set_copied(false);
}

void AboutController::open_link(const QString& address) {
    if (auto opened = desktop::open_link(address); !opened)
        log()->warn("cannot open {}: {}", desktop::utf8_text(address), opened.error());
}

// The order matters: the entries come first because both the search and the detail read them, and
// the search text is cleared before the rows are built so that an earlier search does not filter
// the new list.
void AboutController::show_licences() {
    entries_ = about_window::build_licence_entries(about_window::load_licence_notices(), entry_inputs(exiftool_.get()));
    licences_.set_search_text({});
    apply_licence_search();
    show_licence(QStringLiteral("app"));
    hooks_.show_licences();
}

// Rebuilds the rows only. The selected entry and its detail stay as they are, even when the search
// leaves that entry out of the list.
void AboutController::apply_licence_search() {
    std::vector<LicenceListItem> items;
    for (const about_window::LicenceListRow& row : about_window::licence_rows(
             entries_, about_window::load_licence_notices(), desktop::utf8_text(licences_.search_text())))
        items.push_back(LicenceListItem{desktop::qt_text(row.count), desktop::qt_text(row.heading),
                                        desktop::qt_text(row.id), desktop::qt_text(row.licence),
                                        desktop::qt_text(row.name)});
    licences_.licence_rows().set_rows(std::move(items));
}

void AboutController::show_licence(const QString& id) {
    const std::string wanted = desktop::utf8_text(id);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const about_window::LicenceEntry& e) { return e.id == wanted; });
    // An id without an entry leaves the selection and the detail untouched.
    if (found == entries_.end()) return;
    // Compared before `selected_id` is overwritten below. Another entry starts with its short
    // component list, while showing the same one again keeps the flag, which show_all_components()
    // relies on.
    if (licences_.selected_id() != id) show_all_components_ = false;
    const about_window::LicenceDetail detail = about_window::licence_detail(*found, show_all_components_);
    licences_.set_selected_id(id);
    licences_.set_detail_variant(detail.variant);
    licences_.set_detail_title(desktop::qt_text(detail.title));
    licences_.set_detail_description(desktop::qt_text(detail.description));
    QStringList components;
    for (const std::string& name : detail.components) components.push_back(desktop::qt_text(name));
    licences_.set_detail_components(components);
    licences_.set_detail_more_count(static_cast<int>(detail.more_count));
    licences_.set_detail_all_components_shown(detail.all_components_shown);
    licences_.set_detail_text(desktop::qt_text(detail.text));
    licences_.set_detail_note(desktop::qt_text(detail.note));
}

void AboutController::show_all_components() {
    // Set before the call, since show_licence() passes the flag on to the detail and keeps it for
    // an unchanged id.
    show_all_components_ = true;
    show_licence(licences_.selected_id());
}

void AboutController::save_notices() {
    // A snapshot: what the list shows now is what the file gets.
    std::string text = about_window::build_notices_text(entries_, about_window::load_licence_notices());
    // The path may be chosen after the controller is gone, so the callback holds a guarded pointer
    // and then does nothing. It owns the text, so entries rebuilt in the meantime do not change
    // what is written.
    QPointer<AboutController> self = this;
    hooks_.choose_notices_file([self, text = std::move(text)](std::filesystem::path file) {
        if (self) self->write_notices(file, text);
    });
}

void AboutController::write_notices(const std::filesystem::path& file, const std::string& text) {
    const auto written = about_window::write_notices_file(file, text);
    if (written) return;
    log()->error("cannot write {}: {}", file.string(), written.error());
    hooks_.show_error("Notices not saved", fmt::format("Cannot write {}: {}", file.string(), written.error()));
}

}  // namespace reelwarden::ui::about
