/*
 * Joins windows that are already built by storing callbacks in their hooks, so that a click in one
 * runs a method of another. What each callback captures decides lifetimes: a shared_ptr keeps its
 * target alive as long as the hook, a weak_ptr or QPointer lets it go and turns the call into
 * nothing.
 */
#include "ui/program/window_links.h"

#include <QPointer>

namespace reelwarden::ui::program {

// `ingest` must not be empty here: the hook calls it unchecked and shares its ownership.
void link_ingest(const std::shared_ptr<ingest::IngestUi>& ingest, browser::BrowserWindowState& browser_window) {
    browser_window.on_ingest = [ingest] { ingest->open(); };
}

void link_preferences(preferences::PreferencesWindow& preferences, browser::BrowserWindowState& browser_window,
                      const std::shared_ptr<uploads::UploadsPanel>& uploads_panel,
                      const std::shared_ptr<ingest::IngestUi>& ingest) {
    const std::shared_ptr<preferences::Prefs>& prefs = preferences.prefs;
    browser_window.on_open_preferences = [prefs](int page) { prefs->show(page); };
    if (uploads_panel) uploads_panel->set_open_settings([prefs] { prefs->show(3); });  // the Cloud page
    const std::weak_ptr<ingest::IngestUi> weak_ingest = ingest;
    // The panel's hook above holds `prefs` strongly, so this one takes the panel weakly; two
    // strong captures would keep both alive forever. An empty panel or ingest gives a weak_ptr
    // whose lock() is null, so neither needs a check here.
    prefs->set_on_accounts_changed([panel = std::weak_ptr(uploads_panel), weak_ingest] {
        if (const auto alive = panel.lock()) alive->accounts_changed();
        if (const auto alive = weak_ingest.lock()) alive->destinations().revalidate_destinations();
    });
    prefs->set_on_edit_metadata_template([weak_ingest] {
        if (const auto alive = weak_ingest.lock()) alive->options().show_metadata_template_dialog();
    });
    // Unlike the callbacks above, this writes into the Ingest controller itself, so an empty one
    // is skipped.
    if (ingest)
        ingest->on_metadata_template_changed = [weak = std::weak_ptr(prefs)] {
            if (const auto alive = weak.lock()) alive->fill_metadata_page();
        };
}

void link_about(const std::shared_ptr<about::AboutState>& about, browser::BrowserWindowState& browser_window) {
    browser_window.on_show_about = [about] { about->show_about_window(); };
    about->controller().hooks().open_metadata_prefs = [window = QPointer(&browser_window)] {
        if (window) window->open_preferences(4);  // the Metadata page
    };
}

}  // namespace reelwarden::ui::program
