#pragma once
// The whole persistent configuration: the Settings record with every section, and settings.json.
#include <array>
#include <string>
#include <vector>

#include "settings/cloud_account.h"
#include "settings/ingest.h"
#include "settings/preferences.h"
#include "settings/sections.h"
#include "settings/session.h"
#include "settings/stored_path.h"
#include "settings/templates.h"

namespace reelwarden {

// Three thumbnail text rows: literal text with tokens in braces.
using TextRows = std::array<std::string, 3>;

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
};

}  // namespace reelwarden
