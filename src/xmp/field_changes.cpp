/*
 * Finds what an edit changed between two field maps, and builds such a map from an item's slate
 * texts. The comparison walks the field catalogue and not the maps, so a key outside the catalogue
 * is never reported. Blank slate texts are left out of the map, and value_of reads a missing key
 * as empty text.
 */
#include "xmp/field_changes.h"

#include "base/text.h"

namespace reelwarden::xmp {
namespace {

std::string value_of(const FieldMap& values, std::string_view key) {
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string() : found->second;
}

// Both sides go through keyword_fields_text first, so a difference that it evens out is no change.
// The value recorded is that normal form, not the text as typed.
void compare(const MetadataField& field, const FieldMap& baseline, const FieldMap& edited, FieldMap& changed) {
    const std::string before = keyword_fields_text(field, value_of(baseline, field.key));
    const std::string after = keyword_fields_text(field, value_of(edited, field.key));
    if (before == after) return;
    const auto unset = [](const std::string& v) { return v.empty() || v == "False"; };
    // A yes/no field that goes from absent to "False" differs as text but not in meaning. The test
    // is limited to boolean fields because "False" in a text field is ordinary text, and clearing
    // it is a change.
    if (field.is_boolean && unset(before) && unset(after)) return;
    changed[std::string(field.key)] = after;
}

}  // namespace

FieldMap changed_field_values(const FieldMap& baseline, const FieldMap& edited) {
    FieldMap changed;
    for (const FieldGroupDef& group : iptc_field_groups())
        for (const MetadataField& field : group.fields) compare(field, baseline, edited, changed);
    for (const MetadataField& field : slate_fields()) compare(field, baseline, edited, changed);
    return changed;
}

bool is_slate_field_key(std::string_view key) {
    for (const MetadataField& field : slate_fields())
        if (field.key == key) return true;
    return false;
}

void slate_field_value(FieldMap& values, std::string_view key, const std::optional<std::string>& text) {
    if (!text) return;
    const std::string_view trimmed = base::text::trim(*text);
    // "  12A " is stored as "12A"; a blank text leaves a value already under the key in place.
    if (!trimmed.empty()) values[std::string(key)] = std::string(trimmed);
}

FieldMap slate_field_values(const ItemSlate& slate) {
    FieldMap values;
    slate_field_value(values, "production", slate.production);
    slate_field_value(values, "slate_scene", slate.scene);
    slate_field_value(values, "slate_take", slate.take);
    slate_field_value(values, "reel", slate.reel);
    slate_field_value(values, "camera_label", slate.camera_label);
    slate_field_value(values, "note", slate.note);
    if (slate.circled) values["good_take"] = "True";
    return values;
}

}  // namespace reelwarden::xmp
