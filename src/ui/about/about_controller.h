#pragma once
// The About controller: fills the About window on every show, copies the build line, opens links and
// the Preferences' Metadata page, and drives the Licences window: entries, search, detail, the notices
// file. It talks to the windows only through their states and the hooks that setup installs.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "about_window/licence_entries.h"
#include "ui/about/about_window_state.h"
#include "ui/about/licences_window_state.h"
#include "ui/handler_slot.h"

namespace reelwarden::exiftool {
class ExifToolCell;
}

namespace reelwarden::ui::about {

// What the controller asks of the windows themselves, of the desktop and of the main window, set by setup.
// A request that nothing answers logs a warning naming it.
class AboutWindowHooks {
    REELWARDEN_HANDLER_SLOTS(AboutWindowHooks)
public:
    REELWARDEN_HANDLER(show_about, void());  // centred over the main window when it was hidden
    REELWARDEN_HANDLER(hide_about, void());
    REELWARDEN_HANDLER(show_licences, void());  // likewise
    REELWARDEN_HANDLER(hide_licences, void());
    // Asks for the notices file's path; the handler runs only when one was chosen.
    REELWARDEN_HANDLER(choose_notices_file, void(std::function<void(std::filesystem::path)>));
    REELWARDEN_HANDLER(show_error, void(const std::string& title, const std::string& text));
    REELWARDEN_HANDLER(open_metadata_prefs, void());  // "Preferences › Metadata"
};

inline constexpr std::chrono::milliseconds copied_note_time{1500};

class AboutController : public QObject {
    Q_OBJECT
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    // The states outlive the controller. Writes the fixed texts and installs the windows' handlers; the
    // hooks are set afterwards.
    AboutController(AboutWindowState& about, LicencesWindowState& licences,
                    std::shared_ptr<const exiftool::ExifToolCell> exiftool,
                    SteadyClock clock = std::chrono::steady_clock::now, QObject* parent = nullptr);

    AboutWindowHooks& hooks() { return hooks_; }

    // Rebuilds the tool rows, clears "Copied" and shows the window.
    void show_about_window();

    // The window's actions, also reached through the states.
    void copy_build_line();
    // Takes "Copied" away once `copied_note_time` has passed by the clock since the last copy, else waits
    // for the rest of it; the note's timer calls it.
    void end_copied_note();
    void open_link(const QString& address);
    void show_licences();
    void apply_licence_search();
    void show_licence(const QString& id);
    void show_all_components();
    void save_notices();
    // Writes the notices text to `file`; a failure is logged and shown, and the old file stays.
    void write_notices(const std::filesystem::path& file, const std::string& text);

    const std::vector<about_window::LicenceEntry>& entries() const { return entries_; }
    bool copied_timer_active() const { return copied_timer_.isActive(); }

private:
    void fill_fixed_texts();
    void set_tool_rows();
    void on_exiftool_timer();

    AboutWindowState& about_;
    QPointer<AboutWindowState> about_for_timer_;
    LicencesWindowState& licences_;
    std::shared_ptr<const exiftool::ExifToolCell> exiftool_;
    AboutWindowHooks hooks_;
    std::vector<about_window::LicenceEntry> entries_;
    const SteadyClock clock_;
    QTimer copied_timer_;
    QTimer exiftool_timer_;  // while the window shows and ExifTool starts
    std::chrono::steady_clock::time_point copied_until_;
    bool show_all_components_ = false;
};

// The About window's texts of this build.
QString about_clipboard_text();
QString built_with_text();

}  // namespace reelwarden::ui::about
