#pragma once
// The field groups the sidecar editor shows for photos, video and audio, and the thumbnail-text tokens
// the Preferences window offers for each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/media_kind.h"
#include "base/media_type.h"
#include "xmp/fields.h"

namespace reelwarden::xmp {

struct FieldGroup {
    std::string key;  // "production", "content", "preferences", "location", "creator", "copyright"
    std::string label;
    std::string hint;  // empty except for the production group
    std::vector<MetadataField> fields;
};

// Photos: the five IPTC groups; video and audio: the production group first, with their own slate fields.
std::vector<FieldGroup> metadata_fields_for_kind(base::MediaType group);

struct ThumbnailTokenRow {
    std::string description;
    std::string label;
    std::string key;
    bool operator==(const ThumbnailTokenRow&) const = default;
};

// The tokens a thumbnail text of the media group can show, in the order the token list offers them.
std::vector<ThumbnailTokenRow> thumbnail_token_rows(base::MediaType group);

}  // namespace reelwarden::xmp
