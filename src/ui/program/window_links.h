#pragma once
// What the windows ask of each other, connected where the program builds them all, so that no window's
// library reaches into another's: the main window's menu opens the Ingest window, Preferences and About;
// Preferences and the cloud-backup bar open each other's pages; Preferences and the Ingest window share the
// metadata template and the accounts.
#include <memory>

#include "ui/about/about_windows.h"
#include "ui/browser/browser_window_state.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/preferences/prefs_setup.h"
#include "ui/uploads/uploads_panel.h"

namespace reelwarden::ui::program {

// The main window's "Ingest…" opens the Ingest window.
void link_ingest(const std::shared_ptr<ingest::IngestUi>& ingest, browser::BrowserWindowState& browser_window);

// The main window's Preferences entries open their page, the bar's settings open the Cloud page, and an
// account change reaches the bar. With the Ingest controller (either may be empty): an account change
// re-checks its destinations, the Metadata page's button opens its template dialog, and a template
// stored there refills the Metadata page. Each side holds the other weakly.
void link_preferences(preferences::PreferencesWindow& preferences, browser::BrowserWindowState& browser_window,
                      const std::shared_ptr<uploads::UploadsPanel>& uploads_panel,
                      const std::shared_ptr<ingest::IngestUi>& ingest);

// The main window's "About Reelwarden" shows the About window, and About's "Preferences › Metadata" goes
// through the main window's open_preferences.
void link_about(const std::shared_ptr<about::AboutState>& about, browser::BrowserWindowState& browser_window);

}  // namespace reelwarden::ui::program
