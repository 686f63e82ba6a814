/*
 * Checks how an ICC profile is put into a JPEG, found there and taken out again, and how the
 * profile for a camera's file is chosen. Most inputs are built by hand from marker segments, so
 * that the expected output can be written down byte for byte. A chooser callback supplies the
 * profile, and embedding asks it only when the file has none yet. The last test runs a generated
 * picture through ffmpeg and exiftool and is skipped where either is not installed.
 */
#include "color/jpeg_icc.h"

#include <gtest/gtest.h>

#include "support/icc_fixture.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::color;
namespace rt = reelwarden::testing;

namespace {

std::string segment(std::uint8_t marker, std::string_view payload) {
    // The big-endian length field counts its own two bytes but not the marker: a payload of 65
    // bytes gives 67, written as 00 43. It has 16 bits, so a payload may have at most 65533 bytes.
    const std::size_t length = payload.size() + 2;
    std::string bytes{'\xFF', char(marker), char(length >> 8), char(length & 0xFF)};
    return bytes + std::string(payload);
}
const std::string soi{"\xFF\xD8", 2};
// The start-of-scan marker ends the header. What follows it is not a real scan, which is enough
// for code that has to copy it unchanged.
const std::string dqt_and_rest = segment(0xDB, std::string(65, '\x01')) + "\xFF\xDA scan data \xFF\xD9";
// The explicit length keeps the two zero bytes, at which a plain literal would be cut off.
const std::string exif_app1 = segment(0xE1, std::string("Exif\0\0", 6) + "II*");
const std::string xmp_app1 = segment(0xE1, "http://ns.adobe.com/xap/1.0/");
const std::string jfif_app0 = segment(0xE0, std::string("JFIF\0", 5));

// Ignores the Exif data it is handed and returns the same shared bytes on every call, so a test's
// outcome depends on the JPEG alone.
ProfileChooser always(std::string profile) {
    auto bytes = std::make_shared<const std::string>(std::move(profile));
    return [bytes](std::optional<std::string_view>) { return std::optional<ProfileBytes>(bytes); };
}

// The command goes through the shell, which the redirections below rely on; 0 means that it
// succeeded.
int run(const std::string& command) { return std::system(command.c_str()); }
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(JpegIcc, ExifColourSpaceGivesHint) {
    struct Case {
        bool has;
        std::uint32_t value;
        std::optional<std::string_view> index;
        std::optional<BuiltinProfile> hint;
    };
    constexpr auto adobe = BuiltinProfile::AdobeRgb, srgb = BuiltinProfile::Srgb;
    constexpr std::optional<BuiltinProfile> none;
    // A value of 1 or 2 decides alone, even against an index of R03. 0xFFFF gives a hint only
    // together with an index, and 0 gives none even with one. Without a value the index decides:
    // blanks around it are ignored, but "r98" and "R980" do not match.
    for (const Case& c :
         {Case{true, 1, std::nullopt, srgb}, Case{true, 2, std::nullopt, adobe}, Case{true, 1, "R03", srgb},
          Case{true, 0xFFFF, "R98", adobe}, Case{true, 0xFFFF, "R03", adobe}, Case{true, 0, "R98", none},
          Case{true, 0xFFFF, std::nullopt, none}, Case{false, 0, "  R98 ", srgb}, Case{false, 0, "R03", adobe},
          Case{false, 0, "r98", none}, Case{false, 0, "R980", none}, Case{false, 0, std::nullopt, none}}) {
        SCOPED_TRACE(::testing::Message() << c.has << " " << c.value << " " << c.index.value_or("-"));
        EXPECT_EQ(exif_color_space_profile(c.has, c.value, c.index), c.hint);
    }
}

TEST(JpegIcc, ProfileSplitsIntoSegmentsOfAtMost65519Bytes) {
    EXPECT_EQ(icc_app2_segments(""), "");
    const std::string one = icc_app2_segments(std::string(65'519, 'p'));
    // Each segment adds 18 bytes: marker 2, length 2, "ICC_PROFILE" with its zero 12, sequence
    // number 1 and segment count 1. The length field covers all but the marker, so 65519 + 16 =
    // 65535, or FF FF, is the fullest segment possible.
    ASSERT_EQ(one.size(), 65'519u + 18);
    EXPECT_EQ(one.substr(0, 18), std::string("\xFF\xE2\xFF\xFF"
                                             "ICC_PROFILE\0\x01\x01",
                                             18));
    // One byte more needs a second segment, and the count in the first one becomes 2 as well.
    const std::string two = icc_app2_segments(std::string(65'520, 'p'));
    ASSERT_EQ(two.size(), 65'520u + 36);
    EXPECT_EQ(two.substr(0, 18), std::string("\xFF\xE2\xFF\xFF"
                                             "ICC_PROFILE\0\x01\x02",
                                             18));
    // The first segment takes 65519 + 18 = 65537 bytes, so the second starts at that offset. Its
    // length is 2 + 14 + 1 = 17, or 00 11, for the single byte left over.
    EXPECT_EQ(two.substr(65'537, 19), std::string("\xFF\xE2\x00\x11"
                                                  "ICC_PROFILE\0\x02\x02p",
                                                  19));
}

TEST(JpegIcc, ProfileGoesAfterTheLeadingApp0AndApp1Segments) {
    const std::string app13 = segment(0xED, "Photoshop 3.0");
    const std::string other_app2 = segment(0xE2, "FPXR");
    const std::string profile(100, 'q');
    const std::string icc = icc_app2_segments(profile);
    struct Case {
        std::string name;
        std::string in;
        std::string out;
    };
    // The leading run ends at the first segment that is neither APP0 nor APP1. In the second case
    // the APP0 behind the other APP2 is therefore not part of it, and the profile goes in before
    // both. With no such segment at all it follows the start marker directly.
    for (const Case& c : {Case{"jfif exif xmp app13", soi + jfif_app0 + exif_app1 + xmp_app1 + app13 + dqt_and_rest,
                               soi + jfif_app0 + exif_app1 + xmp_app1 + icc + app13 + dqt_and_rest},
                          Case{"exif app2 app0", soi + exif_app1 + other_app2 + jfif_app0 + dqt_and_rest,
                               soi + exif_app1 + icc + other_app2 + jfif_app0 + dqt_and_rest},
                          Case{"tables first", soi + dqt_and_rest, soi + icc + dqt_and_rest}}) {
        SCOPED_TRACE(c.name);
        const auto out = embed_profile_in_jpeg(c.in, always(profile));
        ASSERT_TRUE(out) << out.error().text;
        EXPECT_EQ(*out, c.out);
        // The 100-byte profile fits one segment, so exactly one 18-byte header is added.
        EXPECT_EQ(out->size(), c.in.size() + profile.size() + 18);
    }
}

// Taking the profile out of a copy gives the card's file back byte for byte, however its header was laid out
// and however many segments the profile took; a file that carries none, or cannot be taken apart, gives none.
TEST(JpegIcc, TakingTheEmbeddedProfileOutGivesTheFileBack) {
    const std::string app13 = segment(0xED, "Photoshop 3.0");
    const std::string other_app2 = segment(0xE2, "FPXR");
    // Two full chunks and seven bytes more, so that removal has to collect several segments.
    const std::string large(icc_chunk_bytes * 2 + 7, 'q');
    for (const std::string& in : {soi + jfif_app0 + exif_app1 + xmp_app1 + app13 + dqt_and_rest,
                                  soi + exif_app1 + other_app2 + jfif_app0 + dqt_and_rest, soi + dqt_and_rest}) {
        for (const std::string& profile : {std::string(100, 'p'), large}) {
            SCOPED_TRACE(profile.size());
            const auto embedded = embed_profile_in_jpeg(in, always(profile));
            ASSERT_TRUE(embedded);
            // Without this check an embedding that did nothing would make the comparison below
            // meaningless.
            ASSERT_NE(*embedded, in);
            EXPECT_EQ(base::jpeg_without_profile(*embedded), in);
        }
        // No profile gives nullopt and not an unchanged copy, so a caller can tell that nothing
        // was taken out.
        EXPECT_EQ(base::jpeg_without_profile(in), std::nullopt);
    }
    EXPECT_EQ(base::jpeg_without_profile(soi + icc_app2_segments("p")), std::nullopt);  // ends inside its header
    EXPECT_EQ(base::jpeg_without_profile("\x89PNG\r\n"), std::nullopt);
}

TEST(JpegIcc, FileWithAProfileOrWithoutAChoiceStaysTheSame) {
    const std::string has_profile = soi + exif_app1 + icc_app2_segments("old profile") + dqt_and_rest;
    bool asked = false;
    // The chooser would offer another profile, so both the unchanged bytes and the flag show that
    // the existing one wins before any choice is made.
    const auto out = embed_profile_in_jpeg(has_profile, [&](auto) {
        asked = true;
        return std::optional<ProfileBytes>(std::make_shared<const std::string>("new"));
    });
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, has_profile);
    EXPECT_FALSE(asked);
    const std::string plain = soi + exif_app1 + dqt_and_rest;
    // An empty choice is no error: the file comes back as it went in.
    EXPECT_EQ(embed_profile_in_jpeg(plain, [](auto) { return std::optional<ProfileBytes>(); }), plain);
}

TEST(JpegIcc, BrokenHeadersAreErrors) {
    // The segment declares 11 bytes, but only its length field and three bytes of payload are
    // left.
    const std::string cut = soi + exif_app1.substr(0, 7);
    struct Case {
        std::string name;
        std::string bytes;
        JpegError error;
    };
    const JpegError end{JpegError::Kind::UnexpectedEnd, "failed to fill whole buffer"};
    const JpegError invalid{JpegError::Kind::InvalidData, "not a JPEG"};
    // Input that stops too early is UnexpectedEnd, as with a lone FF, which could still have
    // become a start marker. Bytes that cannot belong to a JPEG are InvalidData. A length of 1 is
    // among these, because the field counts its own two bytes.
    for (const Case& c :
         {Case{"one byte", "\xFF", end}, Case{"png", "\x89PNG\r\n\x1a\n....", invalid}, Case{"cut in app1", cut, end},
          Case{"only segments", soi + jfif_app0, end}, Case{"no marker", soi + "\x12\x34", invalid},
          Case{"short length", soi + std::string("\xFF\xE0\x00\x01", 4) + dqt_and_rest, invalid}}) {
        SCOPED_TRACE(c.name);
        const auto out = embed_profile_in_jpeg(c.bytes, always("p"));
        ASSERT_FALSE(out);
        EXPECT_EQ(out.error(), c.error);
    }
}

TEST(JpegIcc, CameraChooserPrefersTheExifColourSpaceOverTheDefault) {
    const std::string adobe = rt::builtin_bytes(BuiltinProfile::AdobeRgb);
    const std::string srgb = rt::builtin_bytes(BuiltinProfile::Srgb);
    const std::string prophoto = rt::builtin_bytes(BuiltinProfile::ProPhotoRgb);
    // Little-endian TIFF: IFD0 with an Exif pointer; Exif IFD with ColorSpace.
    const auto tiff_with_color_space = [](std::uint16_t value) {
        // Byte order "II", the number 42 and the offset of IFD0, which follows at once at 8.
        std::string t("II*\0\x08\0\0\0", 8);
        // One entry, tag 0x8769 of type LONG, points to the Exif IFD at 0x1a: 8 bytes of header
        // and 18 of IFD0 make 26.
        t += std::string(
            "\x01\0"
            "\x69\x87\x04\0\x01\0\0\0\x1a\0\0\0"
            "\0\0\0\0",
            18);
        // One entry, tag 0xA001 of type SHORT. The value fills the first two of the four value
        // bytes, low byte first, then come two of padding and an empty link to a next IFD.
        t += std::string(
                 "\x01\0"
                 "\x01\xa0\x03\0\x01\0\0\0",
                 10) +
             char(value & 0xFF) + char(value >> 8) +
             std::string(
                 "\0\0"
                 "\0\0\0\0",
                 6);
        return t;
    };
    EXPECT_EQ(**camera_jpeg_profile(tiff_with_color_space(2), BuiltinProfile::ProPhotoRgb), adobe);
    EXPECT_EQ(**camera_jpeg_profile(tiff_with_color_space(1), BuiltinProfile::ProPhotoRgb), srgb);
    // 0xFFFF without an index names no profile, and neither does data that is not TIFF, so both
    // fall back to the default.
    EXPECT_EQ(**camera_jpeg_profile(tiff_with_color_space(0xFFFF), BuiltinProfile::ProPhotoRgb), prophoto);
    EXPECT_EQ(**camera_jpeg_profile("not a tiff", BuiltinProfile::ProPhotoRgb), prophoto);
    const FileProfile chosen{"Mine", std::make_shared<const std::string>("file bytes")};
    EXPECT_EQ(**camera_jpeg_profile(std::nullopt, chosen), "file bytes");
}

// A real JPEG tagged by exiftool as Adobe RGB gets that profile, and exiftool reads it back unchanged.
TEST(JpegIcc, CameraJpegGetsTheProfileItsExifNames) {
    if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
    rt::TempDir dir;
    const auto source = dir / "camera.jpg";
    ASSERT_EQ(run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48 -frames:v 1 " + quote(source)), 0);
    // The # makes exiftool write the number 2 itself instead of looking up a printed name.
    ASSERT_EQ(run("exiftool -q -overwrite_original -ExifIFD:ColorSpace#=2 " + quote(source)), 0);
    const std::string original = rt::read_file(source);
    // The default is sRGB, so finding Adobe RGB below proves that the Exif value was used.
    const auto out = embed_profile_in_jpeg(
        original, [](std::optional<std::string_view> exif) { return camera_jpeg_profile(exif, BuiltinProfile::Srgb); });
    ASSERT_TRUE(out) << out.error().text;
    const auto copy = dir / "copy.jpg";
    rt::write_file(copy, *out);
    ASSERT_EQ(run("exiftool -b -icc_profile " + quote(copy) + " > " + quote(dir / "read.icc")), 0);
    EXPECT_EQ(rt::read_file(dir / "read.icc"), rt::builtin_bytes(BuiltinProfile::AdobeRgb));
    ASSERT_EQ(run("exiftool -s3 -ProfileDescription " + quote(copy) + " > " + quote(dir / "name.txt")), 0);
    EXPECT_EQ(rt::read_file(dir / "name.txt"), "Adobe RGB (1998)\n");
    // Still a JPEG that decodes to the same pixels.
    ASSERT_EQ(
        run("ffmpeg -loglevel error -y -i " + quote(source) + " -f rawvideo -pix_fmt rgb24 " + quote(dir / "a.rgb")),
        0);
    ASSERT_EQ(
        run("ffmpeg -loglevel error -y -i " + quote(copy) + " -f rawvideo -pix_fmt rgb24 " + quote(dir / "b.rgb")), 0);
    EXPECT_EQ(rt::read_file(dir / "a.rgb"), rt::read_file(dir / "b.rgb"));
    // Two empty files would compare equal as well.
    EXPECT_FALSE(rt::read_file(dir / "a.rgb").empty());
}
