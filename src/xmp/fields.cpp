/*
 * Keeps the metadata fields as constant tables and answers lookups over them. Small builders set
 * the flags of the records, the topic arrays hold the records, and the photo arrays are tied
 * together as groups while the slate fields stand apart. The accessors return spans over these
 * arrays, which live as long as the program, so callers may keep the spans and the views inside
 * the records. Two helpers work on the tag text alone: one gives the name to assign to, the other
 * the member name to look up in ExifTool's JSON.
 */
#include "xmp/fields.h"

#include <algorithm>

#include "exiftool/exiftool.h"

namespace reelwarden::xmp {
namespace {

constexpr MetadataField plain(std::string_view key, std::string_view label, std::string_view tag) {
    return {key, label, tag};
}
// The values are positional and follow the member order of MetadataField, so reordering its flags
// would silently change what these builders set.
constexpr MetadataField multiline(std::string_view key, std::string_view label, std::string_view tag) {
    return {key, label, tag, true};
}
// The multiline flag comes before the list flag in the record; keywords and persons set both.
constexpr MetadataField list(std::string_view key, std::string_view label, std::string_view tag, bool lines = false) {
    return {key, label, tag, lines, true};
}

// Keys share one namespace with the other groups and the slate, so each must stay unique: "scene"
// is the IPTC scene, and the slate's own is "slate_scene".
constexpr std::array<MetadataField, 10> content{{
    multiline("description", "Description/caption", "XMP-dc:Description"),
    multiline("alt_text", "Alt text", "XMP-iptcCore:AltTextAccessibility"),
    multiline("ext_description", "Extended description", "XMP-iptcCore:ExtDescrAccessibility"),
    plain("caption_writer", "Description writers", "XMP-photoshop:CaptionWriter"),
    multiline("headline", "Headline", "XMP-photoshop:Headline"),
    list("keywords", "Keywords", "XMP-dc:Subject", true),
    list("persons", "Persons shown", "XMP-iptcExt:PersonInImage", true),
    list("org_name", "Featured org. name", "XMP-iptcExt:OrganisationInImageName"),
    list("org_code", "Featured org. code", "XMP-iptcExt:OrganisationInImageCode"),
    list("scene", "IPTC scene", "XMP-iptcCore:Scene"),
}};
// The '#' after Urgency belongs to the stored tag; tag_member_name drops it when the value is
// looked up by member name.
constexpr std::array<MetadataField, 4> preferences{{
    plain("title", "Title", "XMP-dc:Title"),
    multiline("instructions", "Instructions", "XMP-photoshop:Instructions"),
    plain("urgency", "Urgency", "XMP-photoshop:Urgency#"),
    plain("category", "Category", "XMP-photoshop:Category"),
}};
constexpr std::array<MetadataField, 5> location{{
    plain("sublocation", "Sublocation", "XMP-iptcCore:Location"),
    plain("city", "City", "XMP-photoshop:City"),
    plain("state", "State/Province", "XMP-photoshop:State"),
    plain("country", "Country", "XMP-photoshop:Country"),
    plain("country_code", "Country code", "XMP-iptcCore:CountryCode"),
}};
// City and country carry a "creator_" prefix because the location group already owns the bare
// keys, and a lookup would stop there first.
constexpr std::array<MetadataField, 8> creator{{
    list("creator", "Creator", "XMP-dc:Creator"),
    plain("job_title", "Job title", "XMP-photoshop:AuthorsPosition"),
    multiline("address", "Address", "XMP-iptcCore:CreatorAddress"),
    plain("creator_city", "City", "XMP-iptcCore:CreatorCity"),
    plain("creator_country", "Country", "XMP-iptcCore:CreatorCountry"),
    plain("email", "Email", "XMP-iptcCore:CreatorWorkEmail"),
    plain("url", "URL", "XMP-iptcCore:CreatorWorkURL"),
    plain("phone", "Phone", "XMP-iptcCore:CreatorWorkTelephone"),
}};
constexpr std::array<MetadataField, 4> copyright{{
    multiline("copyright", "Copyright notice", "XMP-dc:Rights"),
    plain("credit", "Credit", "XMP-photoshop:Credit"),
    plain("source", "Source", "XMP-photoshop:Source"),
    multiline("usage_terms", "Rights usage terms", "XMP-xmpRights:UsageTerms"),
}};

// Each span takes its length from its array, so a field added to a topic array appears here once
// that array's declared size is raised.
constexpr std::array<FieldGroupDef, 5> groups{{
    {"Image content", content},
    {"Image preferences", preferences},
    {"Location", location},
    {"Creator/Contact", creator},
    {"Copyright", copyright},
}};

// good_take is spelled out in full because none of the builders sets the boolean flag.
constexpr std::array<MetadataField, 8> slate{{
    plain("production", "Project", "XMP-xmpDM:ProjectName"),
    plain("slate_scene", "Scene", "XMP-xmpDM:Scene"),
    plain("slate_shot", "Shot", "XMP-xmpDM:ShotName"),
    plain("slate_take", "Take", "XMP-xmpDM:TakeNumber"),
    plain("reel", "Reel", "XMP-xmpDM:TapeName"),
    plain("camera_label", "Camera ID", "XMP-xmpDM:CameraLabel"),
    {"good_take", "Circled take", "XMP-xmpDM:Good", false, false, true},
    multiline("note", "Note", "XMP-xmpDM:LogComment"),
}};

}  // namespace

std::span<const FieldGroupDef> iptc_field_groups() { return groups; }
std::span<const MetadataField> slate_fields() { return slate; }

// The first match wins, photo groups before slate. The record is copied out, and its views still
// point at string literals.
std::optional<MetadataField> metadata_field_by_key(std::string_view key) {
    for (const FieldGroupDef& group : groups)
        for (const MetadataField& field : group.fields)
            if (field.key == key) return field;
    for (const MetadataField& field : slate)
        if (field.key == key) return field;
    return std::nullopt;
}

std::string written_tag(std::string_view tag) {
    // Compared with the full tag, group included. A new field that holds one text per language
    // must be listed here, or its assignment goes out without the language suffix.
    static constexpr std::array<std::string_view, 6> language_alternatives{"XMP-dc:Description",
                                                                           "XMP-dc:Title",
                                                                           "XMP-dc:Rights",
                                                                           "XMP-xmpRights:UsageTerms",
                                                                           "XMP-iptcCore:AltTextAccessibility",
                                                                           "XMP-iptcCore:ExtDescrAccessibility"};
    std::string written(tag);
    if (std::ranges::find(language_alternatives, tag) != language_alternatives.end())
        written += exiftool::default_language_suffix;
    return written;
}

std::string_view tag_member_name(std::string_view tag) {
    // "XMP-photoshop:Urgency#" becomes "Urgency#" and then "Urgency"; a tag without a colon loses
    // only its trailing '#'. The result is a view into the caller's text and must not outlive it.
    if (const std::size_t colon = tag.rfind(':'); colon != std::string_view::npos) tag.remove_prefix(colon + 1);
    while (tag.ends_with('#')) tag.remove_suffix(1);
    return tag;
}

}  // namespace reelwarden::xmp
