/*
 * Builds the Preferences window's host and controller and returns them together. The state object
 * is available from the host at once, while the QML window itself is obtained through a function
 * that the controller and its desktop services share. The services are put in place before the
 * callbacks are registered, and the upload queue, caches, ExifTool and applied hook are handed
 * over last.
 */
#include "ui/preferences/prefs_setup.h"

#include <QUrl>

#include "app/app_folders.h"
#include "base/logging.h"
#include "base/system_memory.h"
#include "platform/display_profile.h"
#include "platform/memory.h"

namespace reelwarden::ui::preferences {

PreferencesWindow preferences_setup(PrefsWiring wiring, shell::AppearanceTargets& appearance) {
    PreferencesWindow made;
    // The window function below captures the host's raw address. Moving `made` does not change
    // that address, but the host must outlive each use of the function.
    made.host = std::make_unique<WindowHost>(
        QUrl(QStringLiteral("qrc:/Reelwarden/ui/preferences/PreferencesWindow.qml")));
    appearance.add(made.host->global<StylePalette>());
    // Loaded when first shown; a window that cannot be made is said each time it is asked for.
    const auto window = [host = made.host.get()]() -> QQuickWindow* {
        const auto loaded = host->window();
        if (loaded) return *loaded;
        base::logging::get("reelwarden::prefs")->error("cannot show the preferences dialog: {}", loaded.error());
        return nullptr;
    };

    PreferencesWindowState& state = made.host->global<PreferencesWindowState>();
    made.prefs = std::make_shared<Prefs>(state, window, wiring.settings, wiring.settings_path,
                                         platform::color_profile_folders());
    const std::shared_ptr<Prefs>& prefs = made.prefs;
    prefs->services = desktop_prefs_services(window);
    state.set_credential_store_name(default_credential_store_name());
    state.set_provider_names(default_provider_names());
    state.set_physical_memory_mb(base::memory_mib_for_display(platform::physical_memory_bytes()));

    const auto folders = app::app_folders(app::product_name);
    // If the application folders cannot be determined, the callbacks get no cache folder and
    // set-up still continues.
    register_callbacks(prefs, made.host->global<templates::TemplateSamples>(),
                       folders ? std::optional(folders->cache) : std::nullopt);
    prefs->set_upload_queue(wiring.upload_queue);
    prefs->set_disk_cache(wiring.caches.disk);
    prefs->set_sort_cache(wiring.caches.sort);
    prefs->set_exiftool(wiring.exiftool);
    prefs->set_on_applied(wiring.on_applied);
    return made;
}

}  // namespace reelwarden::ui::preferences
