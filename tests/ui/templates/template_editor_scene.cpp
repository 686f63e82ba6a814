// Opens the template editor scene twice, light beside dark, over settings with two saved presets.
// With --check it loads both and ends, failing on any QML warning.
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <memory>

#include "settings/settings.h"
#include "ui/style_palette.h"
#include "ui/templates/template_samples.h"
#include "ui/templates/templates_ui.h"
#include "ui/window_host.h"

using namespace reelwarden;
using namespace reelwarden::ui::templates;

namespace {

// One preset goes to photos and one to video, each starting from its type's built-in template, so
// fields not set here keep their built-in values.
std::shared_ptr<settings::Settings> settings_with_presets() {
    auto settings = std::make_shared<settings::Settings>();
    settings::MediaTemplate wedding = ui::templates::builtin_media_template(base::MediaType::Photo);
    wedding.folder = "{year4}/Weddings/{project}";
    settings->ingest.presets.photos.push_back({"Weddings", wedding});
    settings::MediaTemplate interviews = ui::templates::builtin_media_template(base::MediaType::Video);
    interviews.structure = settings::FolderStructure::KeepCameraFolders;
    interviews.rename = true;
    interviews.name = "{project}_{counter}";
    interviews.counter_digits = 4;
    settings->ingest.presets.video.push_back({"Interviews", interviews});
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool check_only = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const QUrl scene = QUrl::fromLocalFile(
        QStringLiteral(REELWARDEN_SOURCE_DIR "/tests/ui/templates/TemplateEditorScene.qml"));
    const auto settings = settings_with_presets();
    ui::WindowHost light(scene);
    ui::WindowHost dark(scene);
    int warnings = 0;
    int y = 0;
    // The order inside the loop matters: warnings are connected, then the colours and the settings
    // are put in place, and only then is the window asked for, so the scene's first bindings can
    // already use them.
    for (auto* host : {&light, &dark}) {
        QObject::connect(&host->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list) std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
            warnings += list.size();
        });
        // Scheme 2 is the light one and 1 the dark one.
        host->global<ui::StylePalette>().set_color_scheme(host == &light ? 2 : 1);
        // Both windows share one settings object, so a preset saved in one is there for the other.
        // With no path given, presets stay in memory.
        ui::templates::setup(host->global<ui::templates::TemplateSamples>(), settings, std::nullopt);
        auto window = host->window();
        if (!window) {
            std::fprintf(stderr, "%s\n", window.error().c_str());
            return 1;
        }
        (*window)->setPosition(0, y);
        // The first window sits at y 0 and the second starts where the first one's height ends.
        y += (*window)->height();
    }
    // The event loop runs for 200 ms before quitting, so warnings raised after loading are counted
    // as well.
    if (check_only) QTimer::singleShot(200, &app, &QCoreApplication::quit);
    const int code = QGuiApplication::exec();
    // A non-zero code from the event loop wins; otherwise one warning or more turns the result
    // into 1.
    return code != 0 ? code : warnings != 0 ? 1 : 0;
}
