// Opens the Ingest window filled with sample values for looking at it:
//   ingest_scene [empty|full] [light|dark] [--width N] [--menu source|primary|backup] [--shot file.png] [--check]
// --shot saves the window once it has drawn and ends; --check loads it and ends, failing on any
// QML warning.
#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <string>
#include <string_view>

#include "support/ingest_state_fixture.h"
#include "ui/accessibility.h"
#include "ui/window_host.h"

Q_IMPORT_QML_PLUGIN(ReelwardenPlugin)

namespace {

QVariantMap volume(const char* key, const char* name, const char* detail, bool card, bool cloud, bool used) {
    return {{"key", key}, {"name", name}, {"detail", detail}, {"card", card}, {"cloud", cloud}, {"used", used}};
}

QVariantMap preview(int kind, const char* label, const char* files, const char* destination) {
    return {{"kind", kind}, {"label", label}, {"files", files},
            {"template", QString::fromUtf8(label) + " template"}, {"destination", destination}};
}

// A camera card as the source, a drive as Primary, a cloud account as Backup, uploads running.
const QVariantMap full = {
    {"has_source", true}, {"source_kind", 1}, {"source_name", "A001 · FX6"}, {"source_label", "A001"},
    {"source_is_volume", true}, {"source_is_new", true}, {"source_summary", "1,284 files · 212.4 GB"},
    {"source_detail", "212.4 GB used"}, {"photo_count", 120}, {"video_count", 48}, {"audio_count", 12},
    {"photos_label", "Photos (120)"}, {"video_label", "Video (48)"}, {"audio_label", "Audio (12)"},
    {"source_folders", QStringList{"/media/ann/A001/DCIM/100MSDCF", "/media/ann/A001/PRIVATE/M4ROOT/CLIP"}},
    {"clock_warning", 1}, {"clock_title", "Clock looks off"},
    {"has_primary", true}, {"primary_name", "Shuttle 2"}, {"primary_free", "1.2 TB free"},
    {"primary_folder", "/media/ann/Shuttle 2/Projects/Feature"}, {"primary_on_volume", true},
    {"primary_volume", "Shuttle 2"},
    {"primary_recent_folders", QStringList{"/media/ann/Shuttle 2/Projects/Feature", "/media/ann/Shuttle 2/Dailies"}},
    {"has_backup", true}, {"backup_is_cloud", true}, {"backup_name", "Studio archive"},
    {"backup_free", "Backblaze B2 · cloud"}, {"backup_folder", "studio-archive / feature"},
    {"jobs_active", true}, {"jobs_text", "Uploading 12 files · 3.1 GB left"}, {"uploads_failed", true},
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

const QVariantMap empty = {{"plan_hint", "Choose a source: drag a card, drive or folder onto Sources."}};

int usage() {
    std::fprintf(stderr, "usage: ingest_scene [empty|full] [light|dark] [--width N] [--menu source|primary|backup] "
                         "[--shot file.png] [--check]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    reelwarden::ui::install_accessibility();
    bool check_only = false;
    bool dark = false;
    const QVariantMap* values = &full;
    int width = 1280;
    std::string menu, shot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--check") check_only = true;
        else if (argument == "empty") values = &empty;
        else if (argument == "full") values = &full;
        else if (argument == "light") dark = false;
        else if (argument == "dark") dark = true;
        else if (argument == "--width" && has_value) width = std::stoi(argv[++i]);
        else if (argument == "--menu" && has_value) menu = argv[++i];
        else if (argument == "--shot" && has_value) shot = argv[++i];
        else return usage();
    }

    reelwarden::ui::WindowHost host(QUrl(QStringLiteral("qrc:/Reelwarden/ui/ingest/IngestWindow.qml")));
    int warnings = 0;
    QObject::connect(&host.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
        warnings += list.size();
    });
    host.globals().set_color_scheme(dark ? 1 : 2);
    reelwarden::testing::IngestStateFixture fixture(host.globals().ingest());
    fixture.set(*values);
    auto window = host.window();
    if (!window) {
        std::fprintf(stderr, "%s\n", window.error().c_str());
        return 1;
    }
    (*window)->setPosition(0, 0);
    (*window)->resize(width, (*window)->height());

    // A card menu open, as a secondary click at the card's top left would open it.
    if (!menu.empty()) {
        QTimer::singleShot(200, &app, [&] {
            const QString column = QString::fromStdString(menu == "source" ? "sources" : "destinations");
            const char* method = menu == "source" ? "open_menu" : menu == "primary" ? "open_primary_menu" : "open_backup_menu";
            auto* item = (*window)->findChild<QQuickItem*>(column);
            if (!item || !QMetaObject::invokeMethod(item, method, Q_ARG(double, 40.0), Q_ARG(double, 30.0))) {
                std::fprintf(stderr, "no %s menu\n", menu.c_str());
                ++warnings;
            }
        });
    }
    if (!shot.empty()) {
        QTimer::singleShot(900, &app, [&] {
            if (!(*window)->grabWindow().save(QString::fromStdString(shot))) std::fprintf(stderr, "cannot save %s\n", shot.c_str());
            QCoreApplication::quit();
        });
    }
    if (check_only) QTimer::singleShot(400, &app, &QCoreApplication::quit);
    const int code = QGuiApplication::exec();
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}
