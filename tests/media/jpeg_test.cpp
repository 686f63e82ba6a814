/*
 * Checks encoding and decoding of JPEG data in memory, and the turning and resizing of the decoded
 * pixels. Most tests encode a synthetic gradient and then read the bytes back, either as raw
 * marker segments or through the decoder, so they need no fixture files. Damaged streams are made
 * by cutting an encoded one at known places. The CMYK test alone runs outside programs, and is
 * skipped without them.
 */
#include "media/jpeg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "support/icc_fixture.h"
#include "support/test_support.h"

namespace reelwarden::media {
namespace {

// Red grows with x and green with y while blue stays at 128, so a pixel's value tells where it
// came from. Integer division keeps the ramps below 255: at width 64 the last column is 63 × 255 /
// 64 = 251.
RgbImage gradient(std::uint32_t width, std::uint32_t height) {
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(std::size_t{y} * width + x) * 3];
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            p[2] = 128;
        }
    return image;
}

// Averages over every byte of `a`, so `b` must hold at least as many. Two empty images would give
// 0 / 0, which is not a number and fails a less-than check.
double mean_difference(const RgbImage& a, const RgbImage& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) total += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return total / double(a.pixels.size());
}

// The marker segments before the first frame header, as (marker, payload).
std::vector<std::pair<std::uint8_t, std::string>> segments(const std::string& jpeg) {
    std::vector<std::pair<std::uint8_t, std::string>> found;
    // Skips the two bytes of the start-of-image marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && std::uint8_t(jpeg[at]) == 0xFF) {
        const std::uint8_t marker = std::uint8_t(jpeg[at + 1]);
        // The length is big-endian and counts its own two bytes but not the marker. A length of 16
        // therefore means 14 bytes of payload, with the next marker 18 bytes on.
        const std::size_t length = (std::uint8_t(jpeg[at + 2]) << 8) | std::uint8_t(jpeg[at + 3]);
        found.emplace_back(marker, jpeg.substr(at + 4, length - 2));
        // The frame or scan header that ends the walk is itself kept, so callers can look into it.
        // Going on past a scan header would read compressed data as segments.
        if (marker == 0xC0 || marker == 0xC2 || marker == 0xDA) break;
        at += 2 + length;
    }
    return found;
}

TEST(Jpeg, EncodesBaselineQuality85WithoutSubsamplingAndTheProfile) {
    // An APP2 segment has room for 65,535 - 2 - 14 = 65,519 profile bytes after its length and the
    // numbered ICC header, so 70,000 bytes need two.
    std::string profile(70'000, '\0');
    for (std::size_t i = 0; i < profile.size(); ++i) profile[i] = char(i * 7);
    auto encoded = encode_jpeg(gradient(64, 48), profile);
    ASSERT_TRUE(encoded) << encoded.error();
    const auto found = segments(*encoded);
    ASSERT_GE(found.size(), 5u);
    EXPECT_EQ(found[0].first, 0xE0);  // JFIF, density 1 × 1, no units
    // The explicit length keeps the zero byte, at which a plain C string would end.
    EXPECT_EQ(found[0].second.substr(0, 5), std::string("JFIF\0", 5));
    // The five name bytes and two version bytes come first, so offset 7 holds the units, then both
    // densities as two-byte numbers.
    EXPECT_EQ(found[0].second.substr(7, 5), std::string("\0\0\1\0\1", 5));
    // The profile is longer than one segment holds: two APP2 segments, numbered, right after JFIF.
    EXPECT_EQ(found[1].first, 0xE2);
    EXPECT_EQ(found[1].second.substr(0, 14), std::string("ICC_PROFILE\0\1\2", 14));
    EXPECT_EQ(found[2].first, 0xE2);
    EXPECT_EQ(found[2].second.substr(0, 14), std::string("ICC_PROFILE\0\2\2", 14));
    const auto dqt = std::find_if(found.begin(), found.end(), [](auto& s) { return s.first == 0xDB; });
    ASSERT_NE(dqt, found.end());
    // Byte 0 of the payload is the table's precision and number, so its first entry is byte 1.
    // Quality 85 scales the standard table by 200 - 2 × 85 = 30 %, and (480 + 50) / 100 gives 5.
    EXPECT_EQ(std::uint8_t(dqt->second[1]), (16 * 30 + 50) / 100);  // the standard table's first entry at 30 %
    const auto frame = std::find_if(found.begin(), found.end(), [](auto& s) { return s.first == 0xC0; });
    ASSERT_NE(frame, found.end()) << "not a baseline JPEG";
    // Precision, height, width and component count fill bytes 0 to 5. Each component then takes
    // three bytes, its sampling factors in the second, so they sit at 7, 10 and 13; 0x11 means 1 ×
    // 1.
    for (int component = 0; component < 3; ++component) EXPECT_EQ(std::uint8_t(frame->second[7 + component * 3]), 0x11);

    auto decoded = decode_jpeg(*encoded);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->icc_profile, profile);
    EXPECT_LT(mean_difference(decoded->image, gradient(64, 48)), 3.0);
    EXPECT_EQ(decode_jpeg(*encode_jpeg(gradient(8, 8), std::nullopt))->icc_profile, std::nullopt);
}

TEST(Jpeg, ShrinksInsideTheDecoderButNeverBelowTheFittedSize) {
    const auto encoded = encode_jpeg(gradient(2000, 1000), std::nullopt);
    ASSERT_TRUE(encoded);
    struct Case {
        std::optional<std::uint32_t> box;
        std::uint32_t width, height;
    };
    // The decoder may halve but must stay at or above the fitted size. Box 480 needs 480 × 240: a
    // quarter gives 500 × 250, an eighth only 250 × 125. Box 1200 stays at 2000, since half is
    // 1000, and box 4000 does not enlarge.
    for (const Case& c : {Case{std::nullopt, 2000, 1000}, Case{480, 500, 250}, Case{1000, 1000, 500},
                          Case{1200, 2000, 1000}, Case{4000, 2000, 1000}}) {
        auto decoded = decode_jpeg(*encoded, c.box);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->image.width, c.width);
        EXPECT_EQ(decoded->image.height, c.height);
    }
}

TEST(Jpeg, RefusesDamagedData) {
    const auto encoded = encode_jpeg(gradient(64, 64), std::nullopt);
    ASSERT_TRUE(encoded);
    EXPECT_FALSE(decode_jpeg(encoded->substr(0, encoded->size() / 2)));
    EXPECT_FALSE(decode_jpeg("not a jpeg"));
    EXPECT_FALSE(decode_jpeg(""));
    EXPECT_FALSE(encode_jpeg(RgbImage{}, std::nullopt));
}

// Damage that libjpeg only warns about, filling in grey: the decode fails instead, so no grey picture is
// cached. Bytes between segments leave the pixels intact and still decode.
TEST(Jpeg, RefusesPicturesThatLibjpegOnlyWarnsAbout) {
    const auto encoded = encode_jpeg(gradient(256, 256), std::nullopt);
    ASSERT_TRUE(encoded);
    const std::size_t scan = encoded->find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    // A point halfway between the scan header and the end lies inside the compressed data, so a
    // cut here loses pixels but no header.
    const std::size_t middle = scan + (encoded->size() - scan) / 2;
    const std::string end_of_image = "\xFF\xD9";
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    // The first case closes the cut data with an end marker, so the stream looks finished although
    // pixels are lacking. Dropping two bytes removes just the end marker, while a third byte takes
    // away picture data.
    const Case cases[] = {
        {"premature end of data segment", encoded->substr(0, middle) + end_of_image, false},
        {"file ends early", encoded->substr(0, middle), false},
        {"only the end marker missing", encoded->substr(0, encoded->size() - 2), true},
        {"the last byte of data missing too", encoded->substr(0, encoded->size() - 3), false},
        {"bytes before a marker", encoded->substr(0, scan) + "\x00\x00" + encoded->substr(scan), true},
        {"intact", *encoded, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_jpeg(c.bytes);
        EXPECT_EQ(decoded.has_value(), c.decodes) << (decoded ? "" : decoded.error());
    }
}

// A CMYK JPEG decodes to RGB: through its CMYK profile to sRGB, which it then carries, or by the ink
// formula without a profile. The CMYK profile never stays with RGB pixels (a thumbnail would carry it).
TEST(Jpeg, CmykPicturesBecomeRgbWithAProfileThatDescribesThem) {
    if (!testing::have_program("convert") || !testing::have_program("exiftool"))
        GTEST_SKIP() << "ImageMagick makes the CMYK JPEG and exiftool embeds its profile";
    testing::TempDir dir;
    // Red ink on paper: cyan none, magenta and yellow full, no black.
    ASSERT_EQ(
        std::system(("convert -size 16x16 'xc:cmyk(0,255,255,0)' -colorspace CMYK '" + (dir / "red.jpg").string() + "'")
                        .c_str()),
        0);
    // This profile turns the red ink into a mid grey, so a grey result shows that the decoder went
    // through the profile; the ink formula would give red.
    const std::string grey_profile = testing::cmyk_profile_of_one_colour({50, 0, 0});
    testing::write_file(dir / "grey.icc", grey_profile);
    testing::write_file(dir / "srgb.icc", testing::builtin_bytes(color::BuiltinProfile::Srgb));
    // Works on a fresh copy, so red.jpg stays untagged for the case without a profile. The copy
    // fails if `name` exists, so each call needs its own name.
    const auto with_profile = [&](const char* name, const char* profile) {
        std::filesystem::copy_file(dir / "red.jpg", dir / name);
        const std::string command = "exiftool -q -overwrite_original '-ICC_Profile<=" + (dir / profile).string() +
                                    "' '" + (dir / name).string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return testing::read_file(dir / name);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::array<int, 3> colour;
        bool srgb_profile;
    };
    const Case cases[] = {
        {"through its CMYK profile", with_profile("grey.jpg", "grey.icc"), {119, 119, 119}, true},
        {"without a profile", testing::read_file(dir / "red.jpg"), {255, 0, 0}, false},
        {"with an RGB profile, which cannot describe it",
         with_profile("srgb-tagged.jpg", "srgb.icc"),
         {255, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_jpeg(c.bytes);
        ASSERT_TRUE(decoded) << decoded.error();
        ASSERT_EQ(decoded->image.pixels.size(), 16u * 16 * 3);
        // Samples the pixel at column 8, row 8, well inside the flat colour. The margin of 12
        // leaves room for JPEG loss and colour rounding.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(decoded->image.pixels[(8 * 16 + 8) * 3 + channel], c.colour[channel], 12) << channel;
        if (c.srgb_profile) {
            ASSERT_TRUE(decoded->icc_profile);
            EXPECT_EQ(*decoded->icc_profile, testing::builtin_bytes(color::BuiltinProfile::Srgb));
        } else {
            EXPECT_EQ(decoded->icc_profile, std::nullopt);
        }
    }
}

TEST(RgbImage, OrientationAndFitting) {
    const RgbImage stored = gradient(6, 4);
    struct Case {
        std::uint8_t orientation;
        std::uint32_t width;
    };
    // Orientations 5 to 8 swap the axes, so the 6 × 4 picture becomes 4 wide. Values outside 1 to
    // 8, here 0 and 9, leave it as stored.
    for (const Case& c : {Case{1, 6}, Case{0, 6}, Case{9, 6}, Case{2, 6}, Case{3, 6}, Case{4, 6}, Case{5, 4},
                          Case{6, 4}, Case{7, 4}, Case{8, 4}}) {
        SCOPED_TRACE(int(c.orientation));
        EXPECT_EQ(upright(stored, c.orientation).width, c.width);
    }
    EXPECT_EQ(upright(stored, 1), stored);
    // Orientation 6: the stored left column becomes the top row.
    const RgbImage turned = upright(stored, 6);
    // Green is compared because it varies with the stored row: rows 0 to 3 hold 0, 63, 127 and
    // 191, so the turned top row must read 191, 127, 63, 0.
    for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(turned.pixels[x * 3 + 1], stored.pixels[((3 - x) * 6) * 3 + 1]);
    // A quarter turn one way and then the other, and a mirroring done twice, must restore each
    // byte.
    EXPECT_EQ(upright(upright(stored, 6), 8), stored);
    EXPECT_EQ(upright(upright(stored, 2), 2), stored);

    const RgbImage small = resize(gradient(60, 40), 30, 20);
    EXPECT_EQ(small.pixels.size(), 30u * 20 * 3);
}

}  // namespace
}  // namespace reelwarden::media
