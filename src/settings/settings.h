#pragma once
// The whole persistent configuration: the Settings record with every section, and settings.json.
#include <array>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "settings/cloud_account.h"
#include "settings/ingest.h"
#include "settings/preferences.h"
#include "settings/sections.h"
#include "settings/session.h"
#include "settings/stored_path.h"
#include "settings/templates.h"

namespace reelwarden::settings {

// Three thumbnail text rows: literal text with tokens in braces.
using TextRows = std::array<std::string, 3>;

struct LoadedSettings;

// How one caller logs a failed save: under its own target, "cannot save settings to {file}: {error}" when
// it names the file, else "cannot save settings: {error}".
struct SaveFailureLog {
    std::string_view target;
    bool names_file = true;
};

// The root record. A value-initialised Settings{} holds every default.
struct Settings {
    IngestSettings ingest;
    MetadataTemplate metadata_template;
    std::vector<StoredPath> favorites;
    TextRows cell_rows{"{filename}", "{date} {time}", "{lens}mm f/{aperture} ISO{iso}"};
    TextRows video_rows{"{filename}", "Sc {scene} \u00B7 Tk {take} \u00B7 {tc_start}",
                        "{res} {fps}p \u00B7 ISO{iso} \u00B7 {shutter_angle}"};
    TextRows audio_rows{"{filename}", "Sc {scene} \u00B7 Tk {take} \u00B7 {tc_start}",
                        "{sample_rate} \u00B7 {bit_depth} \u00B7 {channels}ch"};
    RecentValues recent_values;
    Preferences preferences;
    CacheSettings cache;
    ColorSettings color;
    TransferSettings transfers;
    CloudSettings cloud;
    Session session;
    bool operator==(const Settings&) const = default;

    // A whole settings document by the reading rules: a repeated key in a record, a byte-order mark,
    // anything after the value but white space, or any unusable value fails it. Legacy keys stay unfolded.
    static std::expected<Settings, std::string> from_json(std::string_view text);
    // The same from a value tree (settings import): no repeated keys there, errors in key order.
    static std::expected<Settings, std::string> from_value(const nlohmann::json& tree);

    // The text of settings.json: pretty, two-space indents, keys in declaration order, no final line feed.
    // A path is held by its bytes, escaped where they are not UTF-8; fails on a text that is not valid UTF-8.
    std::expected<std::string, std::string> to_json() const;
    // The value tree of the settings (keys in ascending order, as a tree holds them).
    std::expected<nlohmann::json, std::string> to_value() const;

    // Never fails: a missing file gives the defaults; a corrupt one is kept as "<name>.bak" (or the first
    // free "<name>.bak.<n>", n from 2) and gives the defaults; an unreadable one gives the defaults and is
    // not saved over during this run. Legacy keys are folded in. Logs under reelwarden::settings.
    static Settings load(const std::filesystem::path& file);
    // The same, with why the defaults stand in for a file that is there.
    static LoadedSettings load_with_reset(const std::filesystem::path& file);
    // Writes "<name>.tmp", flushes it, renames it over `file` and flushes the folder; the error's text.
    std::expected<void, std::string> save(const std::filesystem::path& file) const;
    // The same to the run's settings file, when it has one; a failure is logged at error as the caller words
    // it, and the caller goes on, since nothing it does depends on the file.
    void save_or_log(const std::optional<std::filesystem::path>& file, const SaveFailureLog& log) const;
};

// Why a run's settings are the defaults although its settings.json is there.
struct SettingsReset {
    std::filesystem::path file;
    std::string reason;                            // what was wrong with it
    std::optional<std::filesystem::path> kept_as;  // where it was kept; none: left as it is, not saved over
    bool operator==(const SettingsReset&) const = default;
};

struct LoadedSettings {
    Settings settings;
    std::optional<SettingsReset> reset;
};

// What the main window tells the user of a reset.
std::string reset_notice(const SettingsReset& reset);

}  // namespace reelwarden::settings
