/*
 * Feeds JSON tag objects to apply_tags and apply_sidecar_tags and compares whole items, so a field
 * set by mistake fails just as a missing one does. Each table case starts the expected item from
 * the same state as the tested one and changes the fields its lambda names. The two functions
 * differ in what they do with absent tags: apply_tags puts the fields back to their defaults,
 * while apply_sidecar_tags leaves them as they are.
 */
#include "project/tag_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace reelwarden::project {
namespace {

using nlohmann::json;

// The kind is set by hand and the extension X names none, so a case chooses the rules through the
// kind alone.
MediaItem item_of(base::MediaKind kind) {
    MediaItem item;
    item.kind = kind;
    item.files = {"/f/A001.X"};
    item.stem = "A001";
    return item;
}

MediaItem applied(base::MediaKind kind, const json& tags) {
    MediaItem item = item_of(kind);
    apply_tags(item, tags);
    return item;
}

TEST(ApplyTags, ReadsEachFieldByItsRule) {
    // The JSON library turns a braced list of pairs that start with a string into an object, which
    // is what the tags in the table rely on.
    struct Case {
        const char* name;
        base::MediaKind kind;
        json tags;
        std::function<void(MediaItem&)> expect;  // changes from the defaults
    };
    // Four lens numbers are the focal range and the aperture at each end; equal ends merge, so "50
    // 50 1.8 1.8" becomes "50mm f/1.8". A serial made of byte values is written as two hex digits
    // each: 1 171 16 gives 01ab10. 256 does not fit a byte, so "1 256" stays text. Orientation is
    // held within 1 to 8 and the rating at 5 at the most.
    const Case cases[] = {
        {"lens numbers",
         base::MediaKind::Raw,
         {{"Lens", "24 70 2.8 2.8"}},
         [](MediaItem& i) { i.lens_model = "24-70mm f/2.8"; }},
        {"prime lens",
         base::MediaKind::Raw,
         {{"Lens", "50 50 1.8 1.8"}},
         [](MediaItem& i) { i.lens_model = "50mm f/1.8"; }},
        {"lens name",
         base::MediaKind::Jpeg,
         {{"Lens", " EF24-70mm f/2.8L "}},
         [](MediaItem& i) { i.lens_model = "EF24-70mm f/2.8L"; }},
        {"lens model first",
         base::MediaKind::Raw,
         {{"Lens", "24 70 2.8 2.8"}, {"LensModel", "FE 24-70"}},
         [](MediaItem& i) { i.lens_model = "FE 24-70"; }},
        {"clip lens type",
         base::MediaKind::Video,
         {{"Lens", "24 70 2.8 2.8"}, {"LensType", "Zeiss"}},
         [](MediaItem& i) { i.lens_model = "Zeiss"; }},
        {"serial bytes",
         base::MediaKind::Raw,
         {{"InternalSerialNumber", "1 171 16"}},
         [](MediaItem& i) { i.serial = "01ab10"; }},
        {"serial text",
         base::MediaKind::Raw,
         {{"InternalSerialNumber", "1 256"}},
         [](MediaItem& i) { i.serial = "1 256"; }},
        {"serial number first",
         base::MediaKind::Raw,
         {{"SerialNumber", 4711}, {"InternalSerialNumber", "1 2"}},
         [](MediaItem& i) { i.serial = "4711"; }},
        {"shutter angle number",
         base::MediaKind::Video,
         {{"Blackmagic-designCameraShutterAngle", 180}},
         [](MediaItem& i) { i.shutter_angle = "180\u00B0"; }},
        {"shutter speed",
         base::MediaKind::Video,
         {{"ZcamCameraShutterAngle", "1/50"}},
         [](MediaItem& i) { i.shutter_angle = "1/50"; }},
        {"shutter angle with unit",
         base::MediaKind::Video,
         {{"Blackmagic-designCameraShutterAngle", "172.8\u00B0"}},
         [](MediaItem& i) { i.shutter_angle = "172.8\u00B0"; }},
        {"orientation 0", base::MediaKind::Raw, {{"Orientation", 0}}, [](MediaItem& i) { i.orientation = 1; }},
        {"orientation 9", base::MediaKind::Raw, {{"Orientation", 9}}, [](MediaItem& i) { i.orientation = 8; }},
        {"orientation text", base::MediaKind::Raw, {{"Orientation", " 6 "}}, [](MediaItem& i) { i.orientation = 6; }},
        {"rating above 5", base::MediaKind::Jpeg, {{"Rating", 7.5}}, [](MediaItem& i) { i.rating = 5; }},
        {"image and preview sizes",
         base::MediaKind::Raw,
         {{"ImageSize", "6000x4000"}, {"PreviewImageSize", "1616 1080"}, {"ImageWidth", 6048}, {"ImageHeight", 4024}},
         [](MediaItem& i) {
             // Sizes are read with an x or a space between the numbers. The separate 6048 and 4024
             // set nothing here, as the preview has a size tag of its own.
             i.image_size = PixelSize{6000, 4000};
             i.preview_size = PixelSize{1616, 1080};
         }},
        {"preview size from width and height",
         base::MediaKind::Jpeg,
         {{"ImageWidth", 640}, {"ImageHeight", "480"}},
         [](MediaItem& i) {
             // Width and height alone describe the preview and leave image_size empty; the height
             // given as text counts like a number.
             i.preview_size = PixelSize{640, 480};
         }},
        {"size needs both", base::MediaKind::Jpeg, {{"ImageWidth", 640}, {"ImageSize", "640"}}, [](MediaItem&) {}},
        {"GPS needs both", base::MediaKind::Jpeg, {{"GPSLatitude", 48.1}}, [](MediaItem&) {}},
        {"camera data",
         base::MediaKind::Raw,
         {{"Make", "SONY"},
          {"Model", "ILCE-7M3"},
          {"FocalLength", 35},
          {"FNumber", "5.6"},
          {"ISO", 1e12},
          {"ExposureTime", 0.004},
          {"GPSLatitude", 48.1},
          {"GPSLongitude", -11.5},
          {"ColorSpace", 1},
          {"PreviewImageStart", 1000},
          {"PreviewImageLength", 2000},
          {"DateTimeOriginal", "2026:11:20 16:23:48"}},
         [](MediaItem& i) {
             i.make = "SONY";
             i.model = "ILCE-7M3";
             i.focal_length = 35.0f;
             i.f_number = 5.6f;
             // 1e12 is beyond 32 bits and is held at the largest value instead of wrapping round.
             i.iso = 4294967295u;
             i.exposure_time = 0.004;
             i.gps = GpsPosition{48.1, -11.5};
             // ColorSpace 1 is the Exif value for sRGB.
             i.color_space = color::BuiltinProfile::Srgb;
             i.preview_location = media::PreviewLocation{1000, 2000};
             i.capture_time = platform::LocalDateTime{2026, 11, 20, 16, 23, 48};
         }},
        {"photo keeps clip fields",
         base::MediaKind::Jpeg,
         {{"Duration", 3}, {"SampleRate", 48000}, {"Scene", "4"}},
         [](MediaItem&) {}},
        {"recorder",
         base::MediaKind::Audio,
         {{"Originator", "F6"},
          {"SampleRate", 48000},
          {"NumChannels", 2},
          {"BitsPerSample", 32},
          {"Encoding", 3},
          {"Duration", 12.5},
          {"BwfxmlScene", "12"},
          {"BwfxmlTake", "3"},
          {"BwfxmlCircled", "TRUE"},
          {"BwfxmlTape", "T1"},
          {"BwfxmlProject", "Film"},
          {"BwfxmlNote", "wind"},
          {"OriginatorReference", "ref"},
          {"Description", "zSPEED=25\nzTRK2=Boom\n zTRK1=MixL \nzTRK3=\nzTRKx=No"}},
         [](MediaItem& i) {
             i.model = "F6";
             i.sample_rate = 48000;
             i.channels = 2;
             // Encoding 3 is the WAVE format code for floating-point samples, which sets the
             // second value to true.
             i.bit_depth = BitDepth{32, true};
             i.duration = 12.5;
             i.scene = "12";
             i.take = "3";
             i.circled = true;
             i.reel = "T1";
             i.production = "Film";
             i.note = "wind";
             i.originator_reference = "ref";
             // Names are placed by track number and trimmed: zTRK1 comes before zTRK2 despite the
             // order of the lines. The empty zTRK3 keeps its place as an empty name, while zSPEED
             // and zTRKx, which has no number, add nothing.
             i.track_names = {"MixL", "Boom", ""};
         }},
        {"clip camera names",
         base::MediaKind::Video,
         {{"Make", "Sony"},
          {"Model", "ILCE"},
          {"CameraModel", "FX6"},
          {"DeviceManufacturer", "SONY"},
          {"ISO", 0},
          {"Blackmagic-designCameraIso", 800},
          {"VideoFrameRate", 23.976},
          {"ImageWidth", 3840},
          {"ImageHeight", 2160},
          {"Duration", 0},
          {"CameraNumber", "A"},
          {"AppleProappsReel", "R1"}},
         [](MediaItem& i) {
             // For a clip, DeviceManufacturer goes before Make and CameraModel before Model.
             i.make = "SONY";
             i.model = "FX6";
             // An ISO tag that is present counts even at 0, so the camera's own 800 is not used. A
             // Duration of 0, in contrast, leaves the duration unset.
             i.iso = 0;
             i.frame_rate = 23.976;
             // On a clip, width and height give the resolution as well as the preview size.
             i.resolution = PixelSize{3840, 2160};
             i.preview_size = PixelSize{3840, 2160};
             i.camera_label = "A";
             i.reel = "R1";
         }},
        {"clip model last resort",
         base::MediaKind::Video,
         {{"AppleProappsImageTIFFModel", "URSA"}, {"ZcamCameraIso", 400}},
         [](MediaItem& i) {
             // Used when none of the other model tags is there; likewise the camera's own ISO tag
             // counts here because the plain ISO is absent.
             i.model = "URSA";
             i.iso = 400;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the same bare item means that any field the lambda does not mention is
        // checked to be at its default.
        MediaItem expected = item_of(c.kind);
        c.expect(expected);
        EXPECT_EQ(applied(c.kind, c.tags), expected);
    }
}

TEST(ApplyTags, ReplacesEarlierMetadataAndResetsClipInformation) {
    MediaItem item = applied(base::MediaKind::Video, {{"Model", "A"}, {"Scene", "1"}, {"Rating", 4}});
    // These two are not set from the tags above, so they show that apply_tags also clears what was
    // filled in by other means. Kind, files and stem must survive.
    item.white_balance = WhiteBalance{5600, 0};
    item.clip_info_loaded = true;
    apply_tags(item, json::object());
    EXPECT_EQ(item, item_of(base::MediaKind::Video));
}

TEST(ApplyTags, SidecarSetsRatingLabelOrientationAndSlate) {
    struct Case {
        const char* name;
        json tags;
        std::function<void(MediaItem&)> expect;
    };
    // An unknown label such as Orange clears the colour to 0, whereas a missing Label keeps the 2
    // set below. Good is accepted as a boolean or as text.
    const Case cases[] = {
        {"purple", {{"Label", "Purple"}}, [](MediaItem& i) { i.color_label = 5; }},
        {"orange", {{"Label", "Orange"}}, [](MediaItem& i) { i.color_label = 0; }},
        {"no label", {{"Rating", 3}}, [](MediaItem& i) { i.rating = 3; }},
        {"limits",
         {{"Rating", -1}, {"Orientation", 300}},
         [](MediaItem& i) {
             // Out-of-range values are moved to the nearest limit: -1 becomes 0 and 300 becomes 8.
             i.rating = 0;
             i.orientation = 8;
         }},
        {"slate",
         {{"Scene", "4A"}, {"TakeNumber", 2}, {"Good", true}},
         [](MediaItem& i) {
             // A sidecar's scene and take go into the slate fields and leave scene and take alone;
             // the numeric take 2 is kept as text.
             i.slate_scene = "4A";
             i.slate_take = "2";
             i.good_take = true;
         }},
        {"good as text", {{"Good", "False"}}, [](MediaItem& i) { i.good_take = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaItem item = item_of(base::MediaKind::Raw);
        // None of the three is a default, so a sidecar that reset a field it does not mention
        // would be noticed.
        item.color_label = 2;
        item.rating = 1;
        item.orientation = 6;
        MediaItem expected = item;
        c.expect(expected);
        apply_sidecar_tags(item, c.tags);
        EXPECT_EQ(item, expected);
    }
}

}  // namespace
}  // namespace reelwarden::project
