/*
 * Lays out one media item as titled groups of label and text rows. info_rows picks a builder by
 * the item's kind, and the builder takes each value either straight from the item or through
 * token_value, the source that the text lines use too. Small helpers turn missing values into the
 * dash, so that rows keep their places from item to item. The rows that come and go are the lens
 * make of photos and the tracks of audio.
 */
#include "project/info_rows.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/text.h"
#include "base/unicode.h"
#include "color/profiles.h"
#include "platform/unicode_case.h"
#include "project/text_lines.h"

namespace reelwarden::project {
namespace {

const std::string dash(missing_value_sign);

// An absent value and an empty one look the same in the panel: both give the dash.
std::string or_dash(const std::optional<std::string>& value) { return value && !value->empty() ? *value : dash; }

// Takes the text from the named token, so the panel and the text lines word a value alike. A
// result of another kind than Text, or an empty text, becomes the dash.
std::string token_or_dash(std::string_view name, const MediaItem& item) {
    const TokenValue value = token_value(name, item);
    return value.kind == TokenValue::Kind::Text && !value.text.empty() ? value.text : dash;
}

std::string size_text(const std::optional<PixelSize>& size) {
    return size ? fmt::format("{} \u00D7 {}", size->width, size->height) : dash;
}

std::string date_time_text(const std::optional<platform::LocalDateTime>& time) {
    return time ? format_date_dmy(*time) + " " + format_time_hms(*time) : dash;
}

std::string color_space_name(std::optional<color::BuiltinProfile> space) {
    return space ? std::string(color::builtin_profile_name(*space)) : dash;
}

// Sony's "ILCE-7M3" reads "Alpha 7 Mk.3"; other models stay as they are.
std::string model_name(std::string_view model) {
    model = base::text::trim(model);
    // The size test comes before model[5], so a bare "ILCE-" is not read past its end. The digit
    // test leaves names with a letter after the prefix as they are.
    const bool sony_alpha = (model.starts_with("ILCE-") || model.starts_with("ILCA-")) && model.size() > 5 &&
                            model[5] >= '0' && model[5] <= '9';
    if (!sony_alpha) return std::string(model);
    const std::string_view rest = model.substr(5);
    const auto mark = rest.rfind('M');
    // Only digits after the last "M" count as a mark: "7SM3" gives "Alpha 7S Mk.3", while "7RM4A"
    // fails on the "A" and "6400" has no "M", so they give "Alpha 7RM4A" and "Alpha 6400".
    if (mark != std::string_view::npos && mark != 0 && mark + 1 < rest.size() &&
        std::ranges::all_of(rest.substr(mark + 1), base::ascii::is_digit<char>))
        return fmt::format("Alpha {} Mk.{}", rest.substr(0, mark), rest.substr(mark + 1));
    return fmt::format("Alpha {}", rest);
}

std::vector<InfoGroup> photo_rows(const MediaItem& item) {
    std::vector<InfoRow> lens;
    // This row is left out when there is no lens make, so the Lens group has two or three rows.
    if (item.lens_make) lens.push_back({"Lens make", tidy_capitals(*item.lens_make)});
    lens.push_back({"Lens model", or_dash(item.lens_model)});
    lens.push_back({"Lens (mm)", token_or_dash("lens", item)});
    // A make of nothing but spaces comes back empty from tidy_capitals and is shown as the dash
    // below.
    const std::string make = item.make ? tidy_capitals(*item.make) : "";
    // Dimensions are those of the image when known, else those of the preview. A model is tested
    // twice: for being there, and for being empty once trimmed.
    return {
        {"Capture", {{"Date", token_or_dash("date", item)}, {"Time", token_or_dash("time", item)}}},
        {"Camera",
         {{"Make", make.empty() ? dash : make},
          {"Model", item.model ? or_dash(model_name(*item.model)) : dash},
          {"Serial #", or_dash(item.serial)},
          {"Firmware", or_dash(item.software)},
          {"Frame #", item.stem_number ? fmt::format("{}", *item.stem_number) : dash}}},
        {"Lens", std::move(lens)},
        {"Exposure",
         {{"ISO", token_or_dash("iso", item)},
          {"Aperture", token_or_dash("aperture", item)},
          {"Shutter", token_or_dash("shutter", item)}}},
        {"File",
         {{"Dimensions", size_text(item.image_size ? item.image_size : item.preview_size)},
          {"Colour space", color_space_name(item.color_space)}}},
    };
}

std::vector<InfoGroup> video_rows(const MediaItem& item) {
    // Kelvin and tint share one optional, so both rows show a value or both show the dash. The
    // tint always carries its sign: 5 reads "+5".
    const auto& balance = item.white_balance;
    return {
        {"Clip",
         {{"Clip name", item.stem},
          {"Recording date", date_time_text(item.capture_time)},
          {"Start timecode", or_dash(item.start_timecode)},
          {"Duration", token_or_dash("duration", item)}}},
        {"Camera",
         {{"Camera", or_dash(item.model)},
          {"Camera ID", or_dash(item.camera_label)},
          {"Lens", or_dash(item.lens_model)}}},
        {"Image",
         {{"Resolution", size_text(item.resolution)},
          {"Frame rate", item.frame_rate ? format_decimal_trimmed(*item.frame_rate) + " fps" : dash},
          {"ISO", token_or_dash("iso", item)},
          {"Shutter angle", or_dash(item.shutter_angle)},
          {"White balance", balance ? fmt::format("{} K", balance->kelvin) : dash},
          {"Tint", balance ? fmt::format("{:+}", balance->tint) : dash}}},
    };
}

std::vector<InfoGroup> audio_rows(const MediaItem& item) {
    constexpr std::size_t most_tracks = 32;
    // The channel count decides when known, and the number of track names only stands in for it.
    // With 6 channels and 2 names there are 6 rows, the last four reading "Track 3" to "Track 6";
    // a count above 32 stops at 32 rows.
    const std::size_t count = std::min<std::size_t>(item.channels.value_or(item.track_names.size()), most_tracks);
    std::vector<InfoRow> tracks;
    for (std::size_t i = 0; i < count; ++i) {
        // The list of names may be shorter than the count, so the index is tested before the name
        // is touched.
        const bool named = i < item.track_names.size() && !item.track_names[i].empty();
        tracks.push_back({fmt::format("{}", i + 1), named ? item.track_names[i] : fmt::format("Track {}", i + 1)});
    }
    return {
        {"Recording",
         {{"Originator", or_dash(item.model)},
          {"Orig. reference", or_dash(item.originator_reference)},
          {"Origination", date_time_text(item.capture_time)},
          {"Start timecode", or_dash(item.start_timecode)},
          {"Duration", token_or_dash("duration", item)}}},
        {"Format",
         {{"Sample rate", token_or_dash("sample_rate", item)},
          {"Bit depth", token_or_dash("bit_depth", item)},
          {"Channels", token_or_dash("channels", item)}}},
        {"Tracks", std::move(tracks)},
    };
}

}  // namespace

std::vector<InfoGroup> info_rows(const MediaItem& item) {
    // Every kind other than video and audio, raw files and JPEGs among them, gets the photo
    // layout.
    switch (item.kind) {
        case base::MediaKind::Video: return video_rows(item);
        case base::MediaKind::Audio: return audio_rows(item);
        default: return photo_rows(item);
    }
}

std::string tidy_capitals(std::string_view text) {
    // Works on code points and not on bytes, so a first letter such as "É" is kept whole and not
    // cut in the middle of its UTF-8 form.
    const std::u32string name = base::unicode::decode(base::text::trim(text));
    // One lower-case letter shows that the capitals were chosen, so a name such as "iPhone" must
    // not be touched.
    if (std::ranges::any_of(name, platform::unicode::is_lower)) return base::unicode::encode(name);
    std::u32string out;
    std::size_t at = 0;
    // Each round takes one word: "ACME  OPTICS" gives "A" + "cme", then a space, then "O" +
    // "ptics". A run of spaces becomes a single one, since the space is added only between words.
    while (at < name.size()) {
        while (at < name.size() && platform::unicode::is_space(name[at])) ++at;
        if (at == name.size()) break;
        std::size_t end = at;
        while (end < name.size() && !platform::unicode::is_space(name[end])) ++end;
        if (!out.empty()) out += U' ';
        out += name[at];
        // The rest of the word is lowered in one piece, as lower case can depend on neighbouring
        // letters. For a word of one letter the rest is empty, and at + 1 is then at most the
        // size, which substr allows.
        out += base::unicode::decode(
            platform::unicode::to_lower(base::unicode::encode(name.substr(at + 1, end - at - 1))));
        at = end;
    }
    return base::unicode::encode(out);
}

}  // namespace reelwarden::project
