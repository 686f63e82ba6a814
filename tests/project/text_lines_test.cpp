/*
 * Checks how text lines with {token} placeholders are turned into the text shown for a media item.
 * A shared builder makes a bare photo, and each case changes only the fields it is about, so
 * whatever is left unset also tests the fallback output. The tables run from whole lines through
 * render_text_line, to single tokens through token_value, where the kind of result counts as well
 * as its text. The last test renders rows of default-constructed settings, tying the stock layouts
 * to the same rules.
 */
#include "project/text_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/settings.h"

namespace reelwarden::project {
namespace {

// Sets only kind, files and stem. The tests rely on the rest being unset: adding an ISO here, for
// example, would break the cases that expect a dash.
MediaItem photo() {
    MediaItem item;
    item.kind = base::MediaKind::Raw;
    item.files = {"/f/A001.ARW", "/f/A001.JPG"};
    item.stem = "A001";
    return item;
}

// The kind is set before change runs, and the files and stem of photo() remain unless change
// replaces them. A video case therefore still carries the ARW and JPG paths.
MediaItem with(base::MediaKind kind, const std::function<void(MediaItem&)>& change) {
    MediaItem item = photo();
    item.kind = kind;
    change(item);
    return item;
}

TEST(TextLines, RendersTokensOfAnItem) {
    // Width alone does not decide the label: 1920x1080 gives HD, but 1920x1200 gives 1200p.
    const auto video = [](PixelSize size) {
        return with(base::MediaKind::Video, [=](MediaItem& i) { i.resolution = size; });
    };
    struct Case {
        std::string_view line;
        MediaItem item;
        std::string_view shown;
    };
    // Three outcomes are kept apart here. A known token without a value becomes an en dash, one
    // whose value is empty text leaves nothing, and an unknown token stays in the line with its
    // braces. Token names are case-sensitive, so {date} is replaced while {Date} survives. Doubled
    // or unpaired braces are also left as typed.
    const Case cases[] = {
        {"{filename} {ext} {stem}", photo(), "A001.ARW ARW+JPG A001"},
        {"{ext}",
         with(base::MediaKind::Raw,
              [](MediaItem& i) {
                  // Neither a name without a dot nor one whose only dot comes first has an
                  // extension, so the result is empty text and not a dash.
                  i.files = {"/f/noext", "/f/.hidden"};
              }),
         ""},
        {"{lens}mm f/{aperture} ISO{iso}",
         with(base::MediaKind::Raw,
              [](MediaItem& i) {
                  i.f_number = 8.0f;
                  i.iso = 4000;
              }),
         "\u2013mm f/8 ISO4000"},
        {"{res}",
         with(base::MediaKind::Raw,
              [](MediaItem& i) {
                  // The item has a size but is a Raw, and {res} still gives a dash; the same size
                  // on a video gives HD.
                  i.resolution = PixelSize{1920, 1080};
              }),
         "\u2013"},
        {"{res}", video({1920, 1080}), "HD"},
        {"{res}", video({1920, 1200}), "1200p"},
        {"{res}", video({4096, 2160}), "4K"},
        {"{res}", video({2704, 1520}), "2.7K"},
        {"{res}", video({1280, 720}), "720p"},
        {"{res}", video({8192, 4320}), "8K"},
        {"{res}", video({5312, 2988}), "5.3K"},
        {"{date} {Date} {year4}", photo(), "\u2013 {Date} {year4}"},
        {"{date} {time}",
         with(base::MediaKind::Raw,
              [](MediaItem& i) { i.capture_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 1}; }),
         "07-03-2026 09:05:01"},
        {"{{date}}", photo(), "{{date}}"},
        {"ISO {iso", photo(), "ISO {iso"},
        {"a}b{ c}", photo(), "a}b{ c}"},
        {"{circled}|{scene}|{take}",
         with(base::MediaKind::Video,
              [](MediaItem& i) {
                  // An explicit good_take of false overrides circled. With circled alone, as in
                  // the next case, the word appears.
                  i.good_take = false;
                  i.circled = true;
              }),
         "|\u2013|\u2013"},
        {"{circled}", with(base::MediaKind::Video, [](MediaItem& i) { i.circled = true; }), "Circled"},
        {"{circled}", photo(), ""},
        {"{scene}/{take}",
         with(base::MediaKind::Video,
              [](MediaItem& i) {
                  // slate_scene takes precedence over scene, so 12 is shown and not 9.
                  i.slate_scene = "12";
                  i.scene = "9";
                  i.take = "3";
              }),
         "12/3"},
        {"{model} {tc_start} {shutter_angle}",
         with(base::MediaKind::Video,
              [](MediaItem& i) {
                  // Spaces inside a value are kept: the trailing one plus the separator gives two
                  // before the timecode.
                  i.model = " FX6 ";
                  i.start_timecode = "01:00:00:00";
                  i.shutter_angle = "180\u00B0";
              }),
         " FX6  01:00:00:00 180\u00B0"},
        {"{bit_depth} {channels}ch",
         with(base::MediaKind::Audio,
              [](MediaItem& i) {
                  i.bit_depth = BitDepth{24, false};
                  i.channels = 2;
              }),
         "24-bit 2ch"},
        {"{bit_depth}",
         with(base::MediaKind::Audio,
              [](MediaItem& i) {
                  i.bit_depth = BitDepth{32, true};
              }),
         "32-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(render_text_line(c.line, c.item), c.shown);
    }
}

TEST(TextLines, FormatsNumbers) {
    struct Case {
        const char* token;
        std::function<void(MediaItem&)> set;
        std::string_view shown;
    };
    // Rounding differs by token. An exposure of 0.3333 s has a reciprocal of about 3.0003 and
    // shows as 1/3, while 0.4 s would be 1/2.5 and stays decimal. Focal lengths halfway between
    // integers go to the even one, 24.5 to 24 and 25.5 to 26. Durations drop the fraction,
    // negative ones show as zero, and hours run past 99: 360000 s is 100:00:00.
    const Case cases[] = {
        {"shutter", [](MediaItem& i) { i.exposure_time = 0.02; }, "1/50"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 0.0125; }, "1/80"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 0.3333; }, "1/3"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 0.4; }, "0.4"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 1; }, "1s"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 2.54; }, "2.5s"},
        {"shutter", [](MediaItem& i) { i.exposure_time = 0; }, "\u2013"},
        {"fps", [](MediaItem& i) { i.frame_rate = 23.976; }, "23.98"},
        {"fps", [](MediaItem& i) { i.frame_rate = 25.0; }, "25"},
        {"fps", [](MediaItem& i) { i.frame_rate = 29.97; }, "29.97"},
        {"fps", [](MediaItem& i) { i.frame_rate = 100; }, "100"},
        {"fps", [](MediaItem& i) { i.frame_rate = 59.9; }, "59.9"},
        {"sample_rate", [](MediaItem& i) { i.sample_rate = 48000; }, "48 kHz"},
        {"sample_rate", [](MediaItem& i) { i.sample_rate = 44100; }, "44.1 kHz"},
        {"sample_rate", [](MediaItem& i) { i.sample_rate = 96000; }, "96 kHz"},
        {"aperture", [](MediaItem& i) { i.f_number = 8.0f; }, "8"},
        {"aperture", [](MediaItem& i) { i.f_number = 7.1f; }, "7.1"},
        {"aperture", [](MediaItem& i) { i.f_number = 5.66f; }, "5.7"},
        {"lens", [](MediaItem& i) { i.focal_length = 24.5f; }, "24"},
        {"lens", [](MediaItem& i) { i.focal_length = 25.5f; }, "26"},
        {"lens", [](MediaItem& i) { i.focal_length = 33.4f; }, "33"},
        {"duration", [](MediaItem& i) { i.duration = 72.9; }, "00:01:12"},
        {"duration", [](MediaItem& i) { i.duration = -5; }, "00:00:00"},
        {"duration", [](MediaItem& i) { i.duration = 360000; }, "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // Comparing the whole TokenValue checks the kind too, so a zero exposure must give Text
        // holding a dash, not Missing.
        EXPECT_EQ(token_value(c.token, with(base::MediaKind::Video, c.set)),
                  (TokenValue{TokenValue::Kind::Text, std::string(c.shown)}));
    }
    // An unset frame rate is Missing, an uncircled item is Text that happens to be empty, and a
    // leading space makes a name Unknown because names are not trimmed.
    EXPECT_EQ(token_value("fps", photo()).kind, TokenValue::Kind::Missing);
    EXPECT_EQ(token_value("circled", photo()), (TokenValue{TokenValue::Kind::Text, ""}));
    EXPECT_EQ(token_value(" iso", photo()).kind, TokenValue::Kind::Unknown);
}

TEST(TextLines, DefaultLinesOfEachKind) {
    const settings::Settings settings;
    // slate_scene stays unset, so the row falls back to scene and shows Sc 4.
    const MediaItem clip = with(base::MediaKind::Video, [](MediaItem& i) {
        i.files = {"/f/C0001.MP4"};
        i.resolution = PixelSize{3840, 2160};
        i.frame_rate = 25;
        i.iso = 800;
        i.scene = "4";
    });
    const MediaItem sound = with(base::MediaKind::Audio, [](MediaItem& i) {
        i.files = {"/f/ZOOM0001.WAV"};
        i.sample_rate = 48000;
        i.bit_depth = BitDepth{24, false};
        i.channels = 2;
        i.start_timecode = "10:00:00:00";
    });
    // Literal text around a missing value stays, which is why the units and prefixes still
    // surround the dashes.
    EXPECT_EQ(render_text_line(settings.cell_rows[2], photo()), "\u2013mm f/\u2013 ISO\u2013");
    EXPECT_EQ(render_text_line(settings.video_rows[1], clip), "Sc 4 \u00B7 Tk \u2013 \u00B7 \u2013");
    EXPECT_EQ(render_text_line(settings.video_rows[2], clip), "4K 25p \u00B7 ISO800 \u00B7 \u2013");
    EXPECT_EQ(render_text_line(settings.audio_rows[1], sound), "Sc \u2013 \u00B7 Tk \u2013 \u00B7 10:00:00:00");
    EXPECT_EQ(render_text_line(settings.audio_rows[2], sound), "48 kHz \u00B7 24-bit \u00B7 2ch");
}

}  // namespace
}  // namespace reelwarden::project
