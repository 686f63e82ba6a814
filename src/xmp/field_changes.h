#pragma once
// Which fields an edit changed, and the slate values a media item carries itself.
#include <optional>
#include <string>
#include <string_view>

#include "xmp/keywords.h"

namespace reelwarden::xmp {

// The fields whose normal form differs between the two maps, with their new values (empty: cleared), in
// catalogue order. An absent and a "False" yes/no field are the same.
FieldMap changed_field_values(const FieldMap& baseline, const FieldMap& edited);

// The eight slate fields: "production", "slate_scene", ... "note".
bool is_slate_field_key(std::string_view key);

// The slate texts of a media item, read from the camera's or recorder's own files.
struct ItemSlate {
    std::optional<std::string> production;
    std::optional<std::string> scene;
    std::optional<std::string> take;
    std::optional<std::string> reel;
    std::optional<std::string> camera_label;
    std::optional<std::string> note;
    bool circled = false;  // marked as a good take
    bool operator==(const ItemSlate&) const = default;
};

// Sets the key to the trimmed text when there is one; leaves the map alone otherwise.
void slate_field_value(FieldMap& values, std::string_view key, const std::optional<std::string>& text);
// The item's own field values; "good_take" is "True" for a circled take and absent otherwise.
FieldMap slate_field_values(const ItemSlate& slate);

}  // namespace reelwarden::xmp
