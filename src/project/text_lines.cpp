/*
 * Fills brace templates with an item's values. Rendering scans the template from left to right and
 * hands each closed name to one lookup, which searches a table of small functions built on first
 * use and shared by later calls. The function found reads the item and answers with text or with
 * Missing, while a name outside the table is Unknown. Keeping these kinds apart lets the renderer
 * show a dash for absent data yet leave a mistyped name visible.
 */
#include "project/text_lines.h"

#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "base/hms_text.h"
#include "base/text.h"
#include "base/utf8_path.h"

namespace reelwarden::project {
namespace {

using Kind = TokenValue::Kind;

TokenValue text_value(std::string text) { return {Kind::Text, std::move(text)}; }
const TokenValue missing{Kind::Missing, {}};

// `format` runs only when the optional holds a value, so the formatters need no case for absent
// data.
template <typename T, typename Format>
TokenValue present(const std::optional<T>& value, Format format) {
    return value ? text_value(format(*value)) : missing;
}

TokenValue present_text(const std::optional<std::string>& value) { return value ? text_value(*value) : missing; }

std::string file_extensions(const MediaItem& item) {
    std::string joined;
    bool first = true;
    for (const auto& file : item.files) {
        const std::string name = base::text::to_display(base::utf8_path(file.filename()));
        const auto dot = name.rfind('.');
        // The last dot starts the extension. A leading dot alone does not count, so ".hidden" adds
        // nothing; ".." needs its own test because its last dot is at index 1.
        if (dot == std::string::npos || dot == 0 || name == "..") continue;
        // A flag rather than a test for empty text, since a name ending in a dot adds an empty
        // extension that still counts. Files "A1.RAF" and "A1.JPG" give "RAF+JPG"; repeats are
        // kept.
        if (!first) joined += '+';
        first = false;
        joined += name.substr(dot + 1);
    }
    return joined;
}

std::string whole(double value) { return fmt::format("{:.0f}", value); }

// Exact halves go to the even neighbour.
std::string focal_length_text(float millimetres) { return whole(std::nearbyint(static_cast<double>(millimetres))); }

std::string aperture_text(float f_number) {
    const double rounded = std::round(static_cast<double>(f_number) * 10) / 10;
    return rounded == std::trunc(rounded) ? whole(rounded) : fmt::format("{:.1f}", rounded);
}

std::string shutter_text(double seconds) {
    // Written as a negated comparison so that NaN is caught along with zero and negative times.
    // The sign goes out as ordinary text, so the token's kind is Text here, not Missing.
    if (!(seconds > 0)) return std::string(missing_value_sign);
    if (seconds >= 1) {
        const double rounded = std::round(seconds * 10) / 10;
        return rounded == std::trunc(rounded) ? whole(rounded) + "s" : fmt::format("{:.1f}s", rounded);
    }
    const double reciprocal = 1 / seconds;
    const double nearest = std::round(reciprocal);
    // From a reciprocal of 10 up the fraction is always used: 0.017 s gives 58.8 and so "1/59".
    // Below that it must lie within 0.05 of a whole number: 0.5 s gives "1/2", but 0.4 s gives 2.5
    // and falls through to "0.4".
    if (reciprocal >= 10 || std::abs(reciprocal - nearest) < 0.05) return "1/" + whole(nearest);
    return fmt::format("{:.1f}", seconds);
}

// One decimal is always printed first, so the point stops the zero trimming: 48000 goes "48.0",
// "48.", "48", and 100000 keeps the zeros of "100". 44100 stays "44.1".
std::string sample_rate_text(std::uint32_t hertz) {
    std::string text = fmt::format("{:.1f}", hertz / 1000.0);
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
    return text + " kHz";
}

std::string bit_depth_text(const BitDepth& depth) {
    return fmt::format("{}-bit{}", depth.bits, depth.floating_point ? " float" : "");
}

// A good take that is present decides even when it is false; the circled flag counts only when it
// is absent. The token built on this gives empty text for an unmarked item, never Missing.
bool marked_good(const MediaItem& item) { return item.good_take.value_or(item.circled); }

using Token = std::function<TokenValue(const MediaItem&)>;

const std::map<std::string, Token, std::less<>>& tokens() {
    // The transparent comparator lets a string_view be looked up without building a string.
    static const std::map<std::string, Token, std::less<>> table = {
        {"filename", [](const MediaItem& i) { return text_value(file_name_string(i)); }},
        {"stem", [](const MediaItem& i) { return text_value(i.stem); }},
        {"ext", [](const MediaItem& i) { return text_value(file_extensions(i)); }},
        {"date", [](const MediaItem& i) { return present(i.capture_time, format_date_dmy); }},
        {"time", [](const MediaItem& i) { return present(i.capture_time, format_time_hms); }},
        {"lens", [](const MediaItem& i) { return present(i.focal_length, focal_length_text); }},
        {"aperture", [](const MediaItem& i) { return present(i.f_number, aperture_text); }},
        {"iso",
         [](const MediaItem& i) { return present(i.iso, [](std::uint32_t v) { return fmt::format("{}", v); }); }},
        {"shutter", [](const MediaItem& i) { return present(i.exposure_time, shutter_text); }},
        {"model", [](const MediaItem& i) { return present_text(i.model); }},
        {"scene", [](const MediaItem& i) { return present_text(i.slate_scene ? i.slate_scene : i.scene); }},
        {"take", [](const MediaItem& i) { return present_text(i.slate_take ? i.slate_take : i.take); }},
        {"tc_start", [](const MediaItem& i) { return present_text(i.start_timecode); }},
        {"res",
         [](const MediaItem& i) {
             // Items of other kinds report Missing here even when their resolution is set.
             if (i.kind != base::MediaKind::Video) return missing;
             return present(i.resolution, [](const PixelSize& s) { return resolution_name(s.width, s.height); });
         }},
        {"fps", [](const MediaItem& i) { return present(i.frame_rate, format_decimal_trimmed); }},
        {"shutter_angle", [](const MediaItem& i) { return present_text(i.shutter_angle); }},
        {"sample_rate", [](const MediaItem& i) { return present(i.sample_rate, sample_rate_text); }},
        {"bit_depth", [](const MediaItem& i) { return present(i.bit_depth, bit_depth_text); }},
        {"channels",
         [](const MediaItem& i) { return present(i.channels, [](std::uint32_t v) { return fmt::format("{}", v); }); }},
        {"duration", [](const MediaItem& i) { return present(i.duration, base::hms_text); }},
        {"circled", [](const MediaItem& i) { return text_value(marked_good(i) ? "Circled" : ""); }},
    };
    return table;
}

}  // namespace

TokenValue token_value(std::string_view name, const MediaItem& item) {
    // Both calls return the same static map, which is what makes comparing the iterator with end()
    // valid.
    const auto found = tokens().find(name);
    return found == tokens().end() ? TokenValue{Kind::Unknown, {}} : found->second(item);
}

std::string render_text_line(std::string_view line_template, const MediaItem& item) {
    std::string out;
    std::string_view rest = line_template;
    for (;;) {
        const auto open = rest.find('{');
        if (open == std::string_view::npos) return out.append(rest);
        out.append(rest.substr(0, open));
        // The first closing brace ends the name, whatever stands between: "{a{lens}" asks for
        // "a{lens", which is Unknown, and is copied whole.
        const auto close = rest.find('}', open + 1);
        if (close == std::string_view::npos) return out.append(rest.substr(open));
        const std::string_view name = rest.substr(open + 1, close - open - 1);
        const TokenValue value = token_value(name, item);
        switch (value.kind) {
            case Kind::Text: out += value.text; break;
            case Kind::Missing: out += missing_value_sign; break;
            case Kind::Unknown: out.append(rest.substr(open, close - open + 1)); break;
        }
        // Scanning resumes after the closing brace in the template, so braces inside a substituted
        // value are not expanded again.
        rest = rest.substr(close + 1);
    }
}

std::string resolution_name(std::uint32_t width, std::uint32_t height) {
    if (width >= 7680 && width <= 8192) return "8K";
    if (width >= 6000 && width <= 6400) return "6K";
    if (width >= 5300 && width <= 5330) return "5.3K";
    if (width >= 4600 && width <= 4610) return "4.6K";
    // The only rule that also looks at height: 1920x1200 fails it, matches no later width and
    // becomes "1200p".
    if (width == 1920 && height <= 1080) return "HD";
    if (width == 2048) return "2K";
    if (width == 3840 || width == 4096) return "4K";
    if (width >= 2688 && width <= 2720) return "2.7K";
    return fmt::format("{}p", height);
}

std::string format_decimal_trimmed(double value) {
    // Two decimals are always present before trimming, so the zeros of 100 are shielded by the
    // point: "100.00", "100.", "100". 12.5 loses just one zero.
    std::string text = fmt::format("{:.2f}", std::round(value * 100) / 100);
    while (text.ends_with('0')) text.pop_back();
    while (text.ends_with('.')) text.pop_back();
    return text;
}

std::string format_date_dmy(const platform::LocalDateTime& time) {
    return fmt::format("{:02}-{:02}-{:04}", time.day, time.month, time.year);
}

std::string format_time_hms(const platform::LocalDateTime& time) {
    return fmt::format("{:02}:{:02}:{:02}", time.hour, time.minute, time.second);
}

}  // namespace reelwarden::project
