#pragma once
// The Preferences window's fields, each described once in one table (prefs_fields.cpp): the page it is on,
// the settings value it edits, the form it takes (preferences_window/field_forms.h) and the window state's
// property its control is bound to. Filling the window, reading it back and a page's Reset all go by it.
#include "settings/settings.h"

namespace reelwarden::ui::preferences {

class Prefs;

// The pages, in the order of PreferencesWindowState::page_names.
enum class Page { General, Templates, Transfers, Cloud, Metadata, ContactSheet, FilesAndCache, ColorProfiles };

// Shows `settings` in every field, in the table's order.
void show_fields(Prefs& prefs, const settings::Settings& settings);
// Shows the defaults in the fields of `page` (its Reset).
void show_defaults(Prefs& prefs, Page page);
// `base` with every field read back from the window.
settings::Settings read_fields(const Prefs& prefs, settings::Settings base);

}  // namespace reelwarden::ui::preferences
