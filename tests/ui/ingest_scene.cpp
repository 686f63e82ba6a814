// Opens the Ingest window filled with sample values for looking at it:
//   ingest_scene [empty|full] [light|dark] [--width N] [--menu source|primary|backup]
//                [--popup options|template|health|shift|dialog] [--shot file.png] [--check]
// --shot saves the window once it has drawn and ends; --check loads it and ends, failing on any
// QML warning.
#include <QGuiApplication>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "support/ingest_state_fixture.h"
#include "ui/accessibility.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/ingest/metadata_template_dialog_state.h"
#include "ui/shell/window_showing.h"
#include "ui/style_palette.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_host.h"

namespace {

// The name serves as the label too. The key is a mount path for a drive or card and an account id
// such as acc-1 for a cloud entry.
QVariantMap volume(const char* key, const char* name, const char* detail, bool card, bool cloud, bool used) {
    return {{"key", key},   {"name", name},   {"label", name}, {"detail", detail},
            {"card", card}, {"cloud", cloud}, {"used", used}};
}

// The template text is derived from the label: "Video" gives "Video template".
QVariantMap preview(int kind, const char* label, const char* files, const char* destination) {
    return {{"kind", kind},
            {"label", label},
            {"files", files},
            {"template", QString::fromUtf8(label) + " template"},
            {"destination", destination}};
}

// A camera card as the source, a drive as Primary, a cloud account as Backup, uploads running.
const QVariantMap full = {
    {"has_source", true},
    {"source_kind", 1},
    {"source_name", "A001 · FX6"},
    {"source_label", "A001"},
    {"source_is_volume", true},
    {"source_is_new", true},
    {"source_summary", "1,284 files · 212.4 GB"},
    {"source_detail", "212.4 GB used"},
    {"photo_count", 120},
    {"video_count", 48},
    {"audio_count", 12},
    {"photos_label", "Photos (120)"},
    {"video_label", "Video (48)"},
    {"audio_label", "Audio (12)"},
    {"source_folders", QStringList{"/media/ann/A001/DCIM/100MSDCF", "/media/ann/A001/PRIVATE/M4ROOT/CLIP"}},
    {"clock_warning", 1},
    {"clock_title", "Clock looks off"},
    {"has_primary", true},
    {"primary_name", "Shuttle 2"},
    {"primary_free", "1.2 TB free"},
    {"primary_folder", "/media/ann/Shuttle 2/Projects/Feature"},
    {"primary_on_volume", true},
    {"primary_volume", "Shuttle 2"},
    {"primary_recent_folders", QStringList{"/media/ann/Shuttle 2/Projects/Feature", "/media/ann/Shuttle 2/Dailies"}},
    {"has_backup", true},
    {"backup_is_cloud", true},
    {"backup_name", "Studio archive"},
    {"backup_free", "Backblaze B2 · cloud"},
    {"backup_folder", "studio-archive / feature"},
    {"jobs_active", true},
    {"jobs_text", "Uploading 12 files · 3.1 GB left"},
    {"uploads_failed", true},
    {"project_name", "Feature"},
    {"plan_summary", "3 media types · 180 files · 212.4 GB → Shuttle 2 + Studio archive"},
    {"volumes", QVariantList{volume("/media/ann/A001", "A001", "27.6 GB free", true, false, true),
                             volume("/media/ann/B002", "B002", "63.0 GB free", true, false, false),
                             volume("/media/ann/Shuttle 2", "Shuttle 2", "1.2 TB free", false, false, true),
                             volume("/media/ann/Scratch", "Scratch", "402.7 GB free", false, false, false),
                             volume("acc-1", "Studio archive", "Backblaze B2", false, true, true)}},
    {"preview_rows", QVariantList{preview(0, "Photos", "120 · 3.1 GB", "…/Feature/2026-12-26/A001"),
                                  preview(1, "Video", "48 · 208.9 GB", "…/Feature/2026-12-26/A001/Clips  (+1 more)"),
                                  preview(2, "Audio", "12 · 402.0 MB", "…/Feature/2026-12-26/Sound")}},
};

// Only the hint is set, so the rest of the window shows what the state starts with.
const QVariantMap empty = {{"plan_hint", "Choose a source: drag a card, drive or folder onto Sources."}};

// All values are text, the shift included, so a group can show an entry such as 1x beside the
// error it causes. Days and minutes are fixed at 0; only the hours differ between the samples.
QVariantMap shift_group(const char* title, const char* findings, const char* overlaps, const char* suggested,
                        const char* hours, const char* error, const char* first_file) {
    return {{"title", title},       {"findings", findings},
            {"overlaps", overlaps}, {"suggested", QString::fromUtf8(suggested)},
            {"days", "0"},          {"hours", hours},
            {"minutes", "0"},       {"error", error},
            {"first_file_at", ""},  {"first_file", QString::fromUtf8(first_file)}};
}

// The lines under the preview and, per popup, what it shows and its open flag.
const QVariantMap preview_lines = {
    {"template_error", "Video Rename as: unknown token {clipname}"},
    {"device_warning", QString::fromUtf8("FX6 and ZOOM F3 don't overlap: 09:12–11:40 vs. 14:02–15:30 on 26-12-2026")},
    {"left_on_card", "3 files stay on A001, as no photo, video or audio: 2 CTG, 1 THM"},
    {"capture_dates_title", "ExifTool is missing"},
    {"capture_dates_note", "Capture dates are the files' own dates."},
    {"clock_detail", QString::fromUtf8("FX6 · the clock is 3 h ahead of the other devices")},
    {"destination_warnings",
     QVariantList{QVariantMap{{"destination", reelwarden::ui::ingest::Slot::Primary},
                              {"title", "Primary runs at USB 2 speed"},
                              {"detail", "A USB 3 device on a 480 Mb/s link: check the cable or port."}}}},
    {"status_text", "Preparing A001…"},
};
// Keyed by the word after --popup; the argument loop accepts no word that is not a key here.
// "dialog" therefore has an entry although it sets nothing: that popup is a separate window,
// filled in main.
const std::map<std::string, QVariantMap> popups = {
    {"options",
     {{"options_open", true},
      {"photo_files", "120 files"},
      {"video_files", "48 files"},
      {"audio_files", "12 files"},
      {"verification", 1}}},
    {"template", {{"template_open", true}, {"template_kind", 1}}},
    {"health",
     {{"health_open", true},
      {"health_name", "Shuttle 2"},
      {"health_path", "/media/ann/Shuttle 2/Projects/Feature"},
      {"speed_test_running", true},
      {"speed_test_progress", 0.62},
      {"speed_test_status", QString::fromUtf8("Reading… 62 %")},
      {"health_rows",
       QVariantList{QVariantMap{{"label", "Connection"},
                                {"value", "USB 2 · 480 Mb/s"},
                                {"level", 2},
                                {"detail", "A USB 3 device on a 480 Mb/s link: check the cable or port."}},
                    QVariantMap{{"label", "File system"}, {"value", "exFAT"}, {"level", 1}},
                    QVariantMap{{"label", "Free space"}, {"value", "1.2 TB of 2.0 TB"}, {"level", 0}},
                    QVariantMap{{"label", "Latency"}, {"value", "4 ms"}, {"level", 0}}}}}},
    {"shift",
     {{"time_shift_open", true},
      {"time_shift_groups",
       QVariantList{
           shift_group("FX6 · A001", "Clock 3 h ahead of the other devices", "Doesn't overlap ZOOM F3 (Zoom)",
                       "\u22123 h", "0", "", "First file 26-12-2026 12:12 · …/Feature/2026-12-26/A001"),
           shift_group("ZOOM F3", "", "Doesn't overlap FX6 (Sony)", "", "1x", "Whole numbers only, e.g. -1", ""),
           shift_group("ZV-1", "", "", "", "0", "", "First file 26-12-2026 09:40")}}}},
    {"dialog", {}},
};

// Returns 2, which sets a wrong command line apart from the 1 that a failed load or a QML warning
// gives.
int usage() {
    std::fprintf(stderr,
                 "usage: ingest_scene [empty|full] [light|dark] [--width N] [--menu source|primary|backup] "
                 "[--popup options|template|health|shift|dialog] [--shot file.png] [--check]\n");
    return 2;
}

}  // namespace

// Reads the arguments, fills the window's state, then shows it and leaves the rest to timers in
// the event loop. Ends with 0 only if no warning was counted on the way, whichever options were
// given.
int main(int argc, char** argv) {
    // Takes Qt's own options, such as -platform, out of argc and argv, so the loop below does not
    // meet them.
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    bool check_only = false;
    bool dark = false;
    // Points at one of the two sample maps above. When both words are given, the later one counts,
    // as with light and dark.
    const QVariantMap* values = &full;
    int width = 1280;
    std::string menu, shot, popup;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option that needs a value but comes last matches none of its branches and falls
        // through to usage(), so argv is not read past its end.
        const bool has_value = i + 1 < argc;
        // The popup name is looked up before the index moves on, so an unknown name also ends in
        // usage().
        if (argument == "--check")
            check_only = true;
        else if (argument == "empty")
            values = &empty;
        else if (argument == "full")
            values = &full;
        else if (argument == "light")
            dark = false;
        else if (argument == "dark")
            dark = true;
        else if (argument == "--width" && has_value)
            width = std::stoi(argv[++i]);
        else if (argument == "--menu" && has_value)
            menu = argv[++i];
        else if (argument == "--shot" && has_value)
            shot = argv[++i];
        else if (argument == "--popup" && has_value && popups.contains(argv[i + 1]))
            popup = argv[++i];
        else
            return usage();
    }

    reelwarden::ui::WindowHost host(QUrl(QStringLiteral("qrc:/Reelwarden/ui/ingest/IngestWindow.qml")));
    // Counts the QML warnings of both windows and a menu that could not be opened; the exit code
    // at the end is drawn from it.
    int warnings = 0;
    // Connected before host.window() is called, so warnings raised by that call are printed and
    // counted too.
    QObject::connect(&host.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
        warnings += list.size();
    });
    // The setter takes 1 for dark and 2 for light.
    host.global<reelwarden::ui::StylePalette>().set_color_scheme(dark ? 1 : 2);
    reelwarden::testing::IngestStateFixture fixture(host.global<reelwarden::ui::ingest::IngestWindowState>());
    fixture.set(*values);
    // Applied in layers: the sample first, then the lines under the preview, then the popup's own
    // values with its open flag. Without a popup the warning lines stay out, so the plain scene
    // shows the window without them.
    if (!popup.empty()) {
        fixture.set(preview_lines);
        fixture.set(popups.at(popup));
    }
    const auto settings = std::make_shared<reelwarden::settings::Settings>();
    reelwarden::ui::templates::setup(host.global<reelwarden::ui::templates::TemplateSamples>(), settings, std::nullopt);
    // Gives the template popup something to edit: the built-in Video template, turned into a row.
    // It goes with template_kind 1 in `popups`, the kind that the Video preview row carries.
    host.global<reelwarden::ui::ingest::IngestWindowState>().set_template_row(
        reelwarden::ui::templates::TemplateRowValue(reelwarden::template_editor::media_template_to_row(
            reelwarden::ui::templates::builtin_media_template(reelwarden::base::MediaType::Video))));
    auto window = host.window();
    // On failure the result holds the error text instead of a window, so it has to be tested
    // before the first use below.
    if (!window) {
        std::fprintf(stderr, "%s\n", window.error().c_str());
        return 1;
    }
    (*window)->setPosition(0, 0);
    (*window)->resize(width, (*window)->height());
    // Comes after the resize, so it works on the width that was asked for.
    reelwarden::ui::shell::fit_to_screen(**window);  // as the program opens it
    (*window)->show();

    // The metadata template dialog, a window of its own, over the middle of the Ingest window.
    reelwarden::ui::WindowHost dialog_host(
        QUrl(QStringLiteral("qrc:/Reelwarden/ui/ingest/MetadataTemplateDialog.qml")));
    // Stays null unless the dialog was asked for; the --shot timer uses that to choose which
    // window to save. The host is declared outside the branch below, so the dialog's window lives
    // on while the event loop runs.
    QQuickWindow* dialog = nullptr;
    if (popup == "dialog") {
        // The dialog has an engine of its own, so its warnings need their own connection; they go
        // into the same count.
        QObject::connect(&dialog_host.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            warnings += list.size();
        });
        // Each host has its own StylePalette, so the scheme set for the Ingest window does not
        // reach this one.
        dialog_host.global<reelwarden::ui::StylePalette>().set_color_scheme(dark ? 1 : 2);
        // Credit line and Contact URL are left empty so that both filled and empty fields can be
        // seen.
        dialog_host.global<reelwarden::ui::ingest::MetadataTemplateDialogState>().rows().set_rows(
            {{"creator", "Creator", "Ann Lee"},
             {"copyright", "Copyright notice", QString::fromUtf8("© 2026 Ann Lee")},
             {"credit", "Credit line", ""},
             {"usage_terms", "Rights usage terms", "Editorial use only"},
             {"email", "Contact email", "ann@example.org"},
             {"url", "Contact URL", ""}});
        auto shown = dialog_host.window();
        if (!shown) {
            std::fprintf(stderr, "%s\n", shown.error().c_str());
            return 1;
        }
        dialog = *shown;
        // The Ingest window stands at 0,0, so centring on its requested width is enough: with
        // width 1280, a dialog 600 wide would start at x = 340.
        dialog->setPosition((width - dialog->width()) / 2, 200);
        dialog->show();
    }

    // A card menu open, as a secondary click at the card's top left would open it.
    if (!menu.empty()) {
        // The timers fire only once exec() runs, and their delays set an order: the menu opens at
        // 200 ms, --check ends at 400 and --shot saves at 900. A menu that fails to open is thus
        // counted before either of them ends the program.
        QTimer::singleShot(200, &app, [&] {
            // Primary and Backup share one column: "source" looks in `sources` for open_menu,
            // while "primary" and "backup" look in `destinations` for open_primary_menu and
            // open_backup_menu.
            const QString column = QString::fromStdString(menu == "source" ? "sources" : "destinations");
            const char* method = menu == "source"    ? "open_menu"
                                 : menu == "primary" ? "open_primary_menu"
                                                     : "open_backup_menu";
            // Found by object name. The call is matched by the method's name and argument types,
            // two doubles and a QVariant, so renaming the column or changing the QML function's
            // parameters makes it fail.
            auto* item = (*window)->findChild<QQuickItem*>(column);
            // No opener: the menu gives the keyboard back to the card, as after a secondary click.
            if (!item || !QMetaObject::invokeMethod(item, method, Q_ARG(double, 40.0), Q_ARG(double, 30.0),
                                                    Q_ARG(QVariant, QVariant()))) {
                std::fprintf(stderr, "no %s menu\n", menu.c_str());
                // Counted like a QML warning, so a missing menu turns the exit code to 1.
                ++warnings;
            }
        });
    }
    if (!shot.empty()) {
        // The wait gives the window, its popup and an opened menu time to be drawn. If the dialog
        // is open, it is saved in place of the Ingest window.
        QTimer::singleShot(900, &app, [&] {
            if (!(dialog ? dialog : *window)->grabWindow().save(QString::fromStdString(shot)))
                std::fprintf(stderr, "cannot save %s\n", shot.c_str());
            QCoreApplication::exit(0);
        });
    }
    // exit, not quit: quit first asks every window to close, and the dialog hands that to its controller.
    if (check_only) QTimer::singleShot(400, &app, [] { QCoreApplication::exit(0); });
    // Without --check or --shot this runs until the windows are closed. With both, --check ends
    // the loop at 400 ms, before the picture is due.
    const int code = QGuiApplication::exec();
    // A code from the event loop comes first; otherwise any warning gives 1. Three warnings after
    // exit(0) thus end in 1, not 3.
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}
