// The table of the Preferences window's fields. A setting a control edits on its own is a Field; what the
// controller keeps an editing copy or a list of (the templates, the text lines of the three kinds, the
// colour profile choices) is a Part, shown and read back by the controller's own functions.
#include "ui/preferences/prefs_fields.h"

#include <concepts>
#include <string>
#include <tuple>

#include "desktop/qt_text.h"
#include "preferences_window/field_forms.h"
#include "ui/preferences/prefs.h"

namespace reelwarden::ui::preferences {
namespace {

using settings::CacheSettings;
using settings::CloudSettings;
using settings::ColorSettings;
using settings::IngestSettings;
using settings::Preferences;
using settings::Settings;
using settings::TransferSettings;
using S = PreferencesWindowState;

// The record of the settings that holds a section's values.
template <class Section>
auto& section_of(auto& record) {
    // The constness of the record carries through: a const Settings gives a const section for
    // showing, a mutable one gives a section that can be written for reading back. The branches
    // not taken are discarded, so each Section yields one return type. A Section without a line
    // here does not compile, so a new settings record needs its own line before the table can use
    // it.
    if constexpr (std::same_as<Section, Preferences>) return record.preferences;
    if constexpr (std::same_as<Section, IngestSettings>) return record.ingest;
    if constexpr (std::same_as<Section, TransferSettings>) return record.transfers;
    if constexpr (std::same_as<Section, CloudSettings>) return record.cloud;
    if constexpr (std::same_as<Section, CacheSettings>) return record.cache;
    if constexpr (std::same_as<Section, ColorSettings>) return record.color;
}

// A form's texts are UTF-8; the properties hold them as QStrings.
QString property_value(const std::string& text) { return desktop::qt_text(text); }
// Flags and numbers pass through unchanged. For a std::string both overloads match equally well
// and the non-template one wins, so texts still go through the conversion.
template <class T>
T property_value(T value) {
    return value;
}
std::string form_value(const QString& text) { return desktop::utf8_text(text); }
// The counterpart for reading back: a QString takes the overload above, anything else is handed on
// as it is.
template <class T>
T form_value(T value) {
    return value;
}

// A setting one property of the window state shows.
template <class Section, class Value, class Form, class Shown>
struct Field {
    Page page;
    // Section and Value are deduced from this member pointer, so a table entry names its setting
    // once and the section follows from it. `&CacheSettings::expire_days`, for example, makes show
    // and read go to the record's `cache`.
    Value Section::*setting;
    // Translates both ways: shown() turns the setting into what the control holds, and read()
    // turns that back into a setting.
    Form form;
    // Shown is deduced from the getter and the setter together, so a pair whose types disagree
    // fails to compile. The getter must return by value and the setter take a const reference.
    Shown (S::*get)() const;
    void (S::*set)(const Shown&);

    // The value passes from the setting through the form's shown() and property_value() to the
    // property's setter; read() goes the same way backwards.
    void show(Prefs& prefs, const Settings& from) const {
        (prefs.state().*set)(property_value(form.shown(section_of<Section>(from).*setting)));
    }
    void show_defaults(Prefs& prefs, const Settings& defaults) const { show(prefs, defaults); }
    void read(const Prefs& prefs, Settings& into) const {
        // A reference into the caller's settings: the form receives the value still standing there
        // as its second argument, and the result is stored over it only once read() has returned.
        Value& value = section_of<Section>(into).*setting;
        value = form.read(form_value((prefs.state().*get)()), value);
    }
};

// Settings the controller shows and reads back itself.
struct Part {
    Page page;
    void (Prefs::*show_part)(const Settings&);
    void (Prefs::*read_part)(Settings&) const;
    // Optional in the table because of this default: only the templates entry gives a fourth
    // value.
    void (Prefs::*reset_part)() = nullptr;  // none: shows the defaults

    void show(Prefs& prefs, const Settings& from) const { (prefs.*show_part)(from); }
    void show_defaults(Prefs& prefs, const Settings& defaults) const {
        // A part with its own reset ignores `defaults`. The templates part resets just the kind on
        // show, where showing the defaults would replace the rows of all the kinds.
        if (reset_part) return (prefs.*reset_part)();
        show(prefs, defaults);
    }
    void read(const Prefs& prefs, Settings& into) const { (prefs.*read_part)(into); }
};

using namespace preferences_window::forms;
using enum Page;

// In the pages' order, and within a page in the order its controls are filled.
constexpr std::tuple fields{
    Field{General, &Preferences::startup, StartupChoice{}, &S::startup_action, &S::set_startup_action},
    Field{General, &Preferences::on_mount, MountChoice{}, &S::mount_action, &S::set_mount_action},
    Field{General, &Preferences::appearance, AppearanceChoice{}, &S::appearance, &S::set_appearance},
    Field{General, &Preferences::notify_finished, Flag{}, &S::notify_finished, &S::set_notify_finished},
    Field{General, &Preferences::notify_auto_hide, Flag{}, &S::notify_auto_hide, &S::set_notify_auto_hide},
    Field{General, &Preferences::auto_source, Flag{}, &S::auto_source, &S::set_auto_source},
    Field{General, &Preferences::source_names, TrimmedText{}, &S::source_names, &S::set_source_names},
    Field{General, &IngestSettings::unmount_after, Flag{}, &S::unmount_after, &S::set_unmount_after},
    Field{General, &Preferences::volume_double_click, DoubleClickChoice{}, &S::volume_double_click,
          &S::set_volume_double_click},
    Field{General, &Preferences::remember_dests, Flag{}, &S::remember_dests, &S::set_remember_dests},

    Part{Templates, &Prefs::show_templates, &Prefs::read_templates, &Prefs::reset_shown_template},

    Field{Transfers, &TransferSettings::move_same_volume, Flag{}, &S::move_same_volume, &S::set_move_same_volume},
    Field{Transfers, &TransferSettings::checksums, Flag{}, &S::checksums, &S::set_checksums},
    Field{Transfers, &TransferSettings::include_logs, Flag{}, &S::include_logs, &S::set_include_logs},
    Field{Transfers, &TransferSettings::log_format, LogFormatChoice{}, &S::log_format, &S::set_log_format},
    Field{Transfers, &IngestSettings::verification, VerificationChoice{}, &S::verification, &S::set_verification},
    Field{Transfers, &TransferSettings::override_verification, Flag{}, &S::override_verification,
          &S::set_override_verification},
    Field{Transfers, &TransferSettings::override_mode, VerificationChoice{}, &S::override_mode, &S::set_override_mode},
    Field{Transfers, &TransferSettings::override_names, TrimmedText{}, &S::override_names, &S::set_override_names},

    Field{Cloud, &CloudSettings::include_xmp, Flag{}, &S::include_xmp, &S::set_include_xmp},

    Field{ContactSheet, &Preferences::cell_lines, LineCount{}, &S::cell_lines_choice, &S::set_cell_lines_choice},
    Part{ContactSheet, &Prefs::show_text_lines, &Prefs::read_text_lines},

    Field{FilesAndCache, &Preferences::delete_to_bin, Flag{}, &S::delete_to_bin, &S::set_delete_to_bin},
    Field{FilesAndCache, &Preferences::extension_case, ExtensionCaseChoice{}, &S::extension_case,
          &S::set_extension_case},
    Field{FilesAndCache, &CacheSettings::location, Folder{}, &S::cache_location, &S::set_cache_location},
    Field{FilesAndCache, &CacheSettings::size_mb, Megabytes{}, &S::cache_size_text, &S::set_cache_size_text},
    Field{FilesAndCache, &CacheSettings::reserve_mb, Megabytes{}, &S::cache_reserve_text, &S::set_cache_reserve_text},
    Field{FilesAndCache, &CacheSettings::empty_on_exit, Flag{}, &S::empty_on_exit, &S::set_empty_on_exit},
    Field{FilesAndCache, &CacheSettings::expire, Flag{}, &S::cache_expire, &S::set_cache_expire},
    Field{FilesAndCache, &CacheSettings::expire_days, Days{}, &S::cache_expire_days_text,
          &S::set_cache_expire_days_text},
    Field{FilesAndCache, &CacheSettings::memory_percent, MemoryPercent{}, &S::memory_percent, &S::set_memory_percent},
    Field{FilesAndCache, &CacheSettings::sort_expire, Flag{}, &S::sort_expire, &S::set_sort_expire},
    Field{FilesAndCache, &CacheSettings::sort_expire_days, Days{}, &S::sort_expire_days_text,
          &S::set_sort_expire_days_text},

    Part{ColorProfiles, &Prefs::show_profiles, &Prefs::read_profile},
    Field{ColorProfiles, &ColorSettings::manage_thumbnails, Flag{}, &S::manage_thumbnails, &S::set_manage_thumbnails},
    Field{ColorProfiles, &ColorSettings::manage_previews, Flag{}, &S::manage_previews, &S::set_manage_previews},
    Field{ColorProfiles, &ColorSettings::embed_in_jpegs, Flag{}, &S::embed_in_jpegs, &S::set_embed_in_jpegs},
};

// The entries are of different types, so they sit in a tuple and not in an array, and the visitor
// must be a generic lambda that accepts a Field as well as a Part.
template <class Visit>
void for_each_field(Visit visit) {
    // The comma fold runs the visits strictly from left to right, which is what makes the table's
    // order the order of filling and reading.
    std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

}  // namespace

void show_fields(Prefs& prefs, const Settings& settings) {
    for_each_field([&](const auto& field) { field.show(prefs, settings); });
}

// Selection goes by the entry's page, not by the settings section: resetting General also resets
// `unmount_after`, which lives in IngestSettings, and leaves `verification` of the same section to
// Transfers. Metadata has no entry in the table, so for that page nothing changes. Only the window
// is altered here; the stored settings are not touched.
void show_defaults(Prefs& prefs, Page page) {
    const Settings defaults;
    for_each_field([&](const auto& field) {
        if (field.page == page) field.show_defaults(prefs, defaults);
    });
}

// `base` is the caller's copy and supplies whatever the table does not cover, as well as what a
// part declines to overwrite, such as a template whose row is invalid. Pass the current settings,
// since a default constructed base would lose those values.
Settings read_fields(const Prefs& prefs, Settings base) {
    for_each_field([&](const auto& field) { field.read(prefs, base); });
    return base;
}

}  // namespace reelwarden::ui::preferences
