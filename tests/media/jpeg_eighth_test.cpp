#include "media/jpeg_eighth.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <jerror.h>

#include "media/jpeg.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace reelwarden::media {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct Jump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jump_back(j_common_ptr info) { std::longjmp(reinterpret_cast<Jump*>(info->err)->jump, 1); }

// Reads the header of `bytes` with libjpeg (errors jump back here, warnings are ignored as libjpeg's defaults
// do) and hands the decoder to `decode`, which fills `image`; false when libjpeg gives up or `decode` does.
template <class Decode>
bool with_header(const Bytes& bytes, RgbImage& image, Decode decode) {
    jpeg_decompress_struct info;
    Jump errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jump_back;
    errors.base.emit_message = [](j_common_ptr, int) {};
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    const bool decoded = decode(info, image);
    jpeg_destroy_decompress(&info);
    return decoded;
}

// libjpeg's own 1/8 decode to RGB; nullopt when it gives up.
std::optional<RgbImage> libjpeg_eighth(const Bytes& bytes) {
    std::optional<RgbImage> image(std::in_place);
    const bool decoded = with_header(bytes, *image, [](jpeg_decompress_struct& info, RgbImage& out) {
        info.out_color_space = JCS_RGB;
        info.scale_num = 1;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        out.width = info.output_width;
        out.height = info.output_height;
        out.pixels.resize(std::size_t{out.width} * out.height * 3);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = out.pixels.data() + std::size_t{out.width} * 3 * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        return true;
    });
    if (!decoded) image.reset();
    return image;
}

// The fast decode of `bytes` (held in a buffer of exactly their size, so a read past them is caught by the
// sanitizer builds); nullopt when it leaves the stream to libjpeg or the header cannot be read.
std::optional<RgbImage> fast_eighth(const Bytes& bytes) {
    std::optional<RgbImage> image(std::in_place);
    if (!with_header(bytes, *image,
                     [](jpeg_decompress_struct& info, RgbImage& out) { return decode_eighth_scale(info, out); }))
        image.reset();
    return image;
}

// Smooth light with fine texture, as a photo has: the texture gives every block AC coefficients.
RgbImage textured(std::uint32_t width, std::uint32_t height) {
    RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 3)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(std::size_t{y} * width + x) * 3];
            const int texture = int((x * 7 + y * 13) % 23) - 11;
            p[0] = std::uint8_t(std::clamp(int(x * 200 / width) + texture, 0, 255));
            p[1] = std::uint8_t(std::clamp(int(y * 170 / height) + texture / 2, 0, 255));
            p[2] = std::uint8_t(std::clamp(150 - int((x + y) * 150 / (width + height)) - texture, 0, 255));
        }
    return image;
}

// How a stream is written with libjpeg itself, for what neither FFmpeg nor ImageMagick writes here.
struct LibjpegOptions {
    int components = 3;             // 3: YCbCr, 1: grey
    int luma_h = 2, luma_v = 2;     // the first component's sampling; chroma 1 × 1
    unsigned restart_interval = 0;  // in MCUs
    bool arithmetic = false;
    bool scan_per_component = false;  // sequential, one scan for each component
};

Bytes libjpeg_encoded(const RgbImage& image, const LibjpegOptions& options) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    if (options.components == 1) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    info.comp_info[0].h_samp_factor = options.luma_h;
    info.comp_info[0].v_samp_factor = options.luma_v;
    info.restart_interval = options.restart_interval;
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_scan_info scans[3];
    if (options.scan_per_component) {
        for (int c = 0; c < 3; ++c) scans[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
        info.scan_info = scans;
        info.num_scans = 3;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(image.pixels.data() + std::size_t{image.width} * 3 * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(output, output + size);
    std::free(output);
    return bytes;
}

class JpegEighthTest : public ::testing::Test {
protected:
    // A picture made by FFmpeg (noise over its test pattern), re-encoded by ImageMagick with `arguments`.
    Bytes magick(const std::string& size, const std::string& arguments) {
        const fs::path source = dir / ("source-" + size + ".png");
        if (!fs::exists(source)) {
            EXPECT_TRUE(
                testing::ffmpeg("-f lavfi -i testsrc2=s=" + size + ",noise=alls=40:allf=t -frames:v 1", source));
        }
        const fs::path out = dir / "magick.jpg";
        EXPECT_TRUE(
            testing::run_tool("convert " + testing::quoted(source) + " " + arguments + " " + testing::quoted(out)));
        return bytes_of(testing::read_file(out));
    }
    Bytes ffmpeg(const std::string& size, const std::string& pixel_format) {
        const fs::path out = dir / "ffmpeg.jpg";
        EXPECT_TRUE(testing::ffmpeg(
            "-f lavfi -i testsrc2=s=" + size + ",noise=alls=40:allf=t -frames:v 1 -q:v 2 -pix_fmt " + pixel_format,
            out));
        return bytes_of(testing::read_file(out));
    }
    bool have_tools() const { return testing::have_program("ffmpeg") && testing::have_program("convert"); }

    testing::TempDir temp;
    fs::path dir = temp.path();
};

TEST_F(JpegEighthTest, GivesLibjpegsPixelsForEveryLayoutItTakes) {
    if (!have_tools()) GTEST_SKIP() << "FFmpeg and ImageMagick make the fixtures";
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const RgbImage odd = textured(333, 211);
    const Case cases[] = {
        {"FFmpeg 4:2:0, size not a multiple of the MCU", ffmpeg("333x211", "yuvj420p")},
        {"FFmpeg 4:2:2", ffmpeg("333x211", "yuvj422p")},
        {"FFmpeg 4:4:4", ffmpeg("333x211", "yuvj444p")},
        {"FFmpeg 4:2:0, one MCU", ffmpeg("16x16", "yuvj420p")},
        {"ImageMagick grey", magick("201x97", "-colorspace Gray -quality 95")},
        {"ImageMagick 4:4:0", magick("201x97", "-sampling-factor 1x2 -quality 90")},
        {"ImageMagick 4:1:1", magick("201x97", "-sampling-factor 4x1 -quality 90")},
        {"ImageMagick 4:2:0, smaller than a block", magick("7x5", "-sampling-factor 2x2")},
        {"libjpeg 4:2:0, a restart every MCU", libjpeg_encoded(odd, {.restart_interval = 1})},
        {"libjpeg 4:2:0, a restart every 7 MCUs", libjpeg_encoded(odd, {.restart_interval = 7})},
        {"libjpeg 4:4:4, a restart every 5 MCUs",
         libjpeg_encoded(odd, {.luma_h = 1, .luma_v = 1, .restart_interval = 5})},
        {"libjpeg grey, a restart every 3 blocks",
         libjpeg_encoded(odd, {.components = 1, .luma_h = 1, .luma_v = 1, .restart_interval = 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto expected = libjpeg_eighth(c.bytes);
        ASSERT_TRUE(expected);
        const auto fast = fast_eighth(c.bytes);
        ASSERT_TRUE(fast) << "left to libjpeg";
        EXPECT_EQ(fast->width, expected->width);
        EXPECT_EQ(fast->height, expected->height);
        EXPECT_TRUE(fast->pixels == expected->pixels);
    }

    // The thumbnail path takes it: a picture shrunk by 1/8 gives the same pixels.
    const Bytes photo = ffmpeg("640x480", "yuvj420p");
    const auto thumbnail = decode_jpeg(std::string_view(reinterpret_cast<const char*>(photo.data()), photo.size()), 80);
    ASSERT_TRUE(thumbnail) << thumbnail.error();
    EXPECT_EQ(thumbnail->image, *libjpeg_eighth(photo));
}

TEST_F(JpegEighthTest, LeavesOtherCodingsToLibjpeg) {
    if (!have_tools()) GTEST_SKIP() << "FFmpeg and ImageMagick make the fixtures";
    const RgbImage image = textured(120, 80);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"progressive", magick("120x80", "-interlace JPEG")},
        {"CMYK", magick("120x80", "-colorspace CMYK")},
        {"arithmetic coding", libjpeg_encoded(image, {.arithmetic = true})},
        {"a scan for each component", libjpeg_encoded(image, {.luma_h = 1, .luma_v = 1, .scan_per_component = true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode_jpeg(
            std::string_view(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_FALSE(fast_eighth(c.bytes));
    }
}

// The decoder's result for `bytes`, fitted into `fit_box` or at full size.
auto decoded(const Bytes& bytes, std::optional<std::uint32_t> fit_box) {
    return decode_jpeg(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fit_box);
}

// A card pulled as the camera finished writing leaves every line of the picture but not the end marker
// after them: both decoders give the whole picture, at 1/8 and at full size. A stream that lacks one
// byte of its data more still fails.
TEST_F(JpegEighthTest, APictureLackingOnlyItsEndMarkerIsWhole) {
    if (!have_tools()) GTEST_SKIP() << "FFmpeg and ImageMagick make the fixtures";
    struct Case {
        const char* name;
        Bytes whole;
    };
    const Case cases[] = {
        {"4:2:0 by ImageMagick", magick("640x480", "-sampling-factor 2x2 -quality 92")},
        {"4:2:2 by FFmpeg", ffmpeg("640x480", "yuvj422p")},
        {"with restart markers", libjpeg_encoded(textured(157, 93), {.restart_interval = 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.whole[c.whole.size() - 2], 0xFF);
        ASSERT_EQ(c.whole.back(), 0xD9);
        const auto eighth = libjpeg_eighth(c.whole);
        const auto full = decoded(c.whole, std::nullopt);
        ASSERT_TRUE(eighth && full);
        for (const std::size_t missing : {2, 1}) {
            SCOPED_TRACE(std::to_string(missing) + " bytes missing");
            const Bytes cut(c.whole.begin(), c.whole.end() - std::ptrdiff_t(missing));
            EXPECT_EQ(fast_eighth(cut), eighth);
            const auto thumbnail = decoded(cut, 16);
            ASSERT_TRUE(thumbnail) << thumbnail.error();
            EXPECT_EQ(thumbnail->image, *eighth);
            const auto picture = decoded(cut, std::nullopt);
            ASSERT_TRUE(picture) << picture.error();
            EXPECT_EQ(picture->image, full->image);
        }
        const Bytes short_of_data(c.whole.begin(), c.whole.end() - 3);
        EXPECT_FALSE(fast_eighth(short_of_data));
        for (const std::optional<std::uint32_t> box :
             {std::optional<std::uint32_t>(16), std::optional<std::uint32_t>()}) {
            const auto refused = decoded(short_of_data, box);
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.error(), "Premature end of JPEG file");
        }
    }
}

// The same for a picture of many scans, progressive or a scan for each component: once every scan has been
// read, the picture is whole without its end marker, at full size and at 1/8 (libjpeg's decode of these).
// Data that ends before its last scan, or inside it, still fails, though libjpeg could show the scans
// before it.
TEST_F(JpegEighthTest, APictureOfManyScansLackingOnlyItsEndMarkerIsWhole) {
    if (!have_tools()) GTEST_SKIP() << "FFmpeg and ImageMagick make the fixtures";
    struct Case {
        const char* name;
        Bytes whole;
    };
    const Case cases[] = {
        {"progressive 4:2:0 by ImageMagick", magick("640x480", "-interlace JPEG -sampling-factor 2x2 -quality 92")},
        {"progressive grey by ImageMagick", magick("320x240", "-interlace JPEG -colorspace Gray")},
        {"a scan for each component",
         libjpeg_encoded(textured(157, 93), {.luma_h = 1, .luma_v = 1, .scan_per_component = true})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.whole[c.whole.size() - 2], 0xFF);
        ASSERT_EQ(c.whole.back(), 0xD9);
        std::size_t last_scan = 0;
        for (std::size_t at = 0; at + 1 < c.whole.size(); ++at)
            if (c.whole[at] == 0xFF && c.whole[at + 1] == 0xDA) last_scan = at;
        const std::size_t last_scan_data = last_scan + 2 + ((c.whole[last_scan + 2] << 8) | c.whole[last_scan + 3]);
        ASSERT_LT(last_scan_data + 16, c.whole.size() - 2) << "the last scan holds data";
        for (const std::optional<std::uint32_t> box :
             {std::optional<std::uint32_t>(16), std::optional<std::uint32_t>()}) {
            SCOPED_TRACE(box ? "at 1/8" : "at full size");
            const auto intact = decoded(c.whole, box);
            ASSERT_TRUE(intact) << intact.error();
            for (const std::size_t missing : {2, 1}) {
                SCOPED_TRACE(std::to_string(missing) + " bytes missing");
                const auto picture = decoded(Bytes(c.whole.begin(), c.whole.end() - std::ptrdiff_t(missing)), box);
                ASSERT_TRUE(picture) << picture.error();
                EXPECT_EQ(picture->image, intact->image);
            }
            for (const std::size_t end : {last_scan, last_scan_data, (last_scan_data + c.whole.size()) / 2}) {
                SCOPED_TRACE("data ends at " + std::to_string(end) + " of " + std::to_string(c.whole.size()));
                const auto refused = decoded(Bytes(c.whole.begin(), c.whole.begin() + std::ptrdiff_t(end)), box);
                ASSERT_FALSE(refused);
                EXPECT_EQ(refused.error(), "Premature end of JPEG file");
            }
        }
    }
}

// Cut short or damaged anywhere, a stream is either left to libjpeg or gives libjpeg's own pixels; nothing
// is read past the buffer (the sanitizer builds catch that).
TEST_F(JpegEighthTest, ShortOrDamagedDataIsLeftToLibjpeg) {
    const Bytes whole = libjpeg_encoded(textured(157, 93), {.restart_interval = 4});
    const auto marker = [](const Bytes& bytes, unsigned char code, std::size_t from) {
        for (std::size_t at = from; at + 1 < bytes.size(); ++at)
            if (bytes[at] == 0xFF && bytes[at + 1] == code) return at;
        return bytes.size();
    };
    const std::size_t scan = marker(whole, 0xDA, 0);
    ASSERT_LT(scan, whole.size());
    const std::size_t data_start = scan + 14;  // the scan header of three components
    const std::size_t data_size = whole.size() - data_start;
    ASSERT_TRUE(fast_eighth(whole));

    for (const std::size_t cut : {data_start, data_start + 1, data_start + data_size / 3, whole.size() - 3}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Bytes cut_short(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        EXPECT_FALSE(fast_eighth(cut_short));
        const auto decoded = decode_jpeg(
            std::string_view(reinterpret_cast<const char*>(cut_short.data()), cut_short.size()), 16);
        EXPECT_FALSE(decoded) << "a picture with missing pixels must not be taken for whole";
    }

    const std::size_t first_restart = marker(whole, 0xD0, data_start);
    ASSERT_LT(first_restart, whole.size());
    struct Damage {
        const char* name;
        std::size_t at;
        std::vector<unsigned char> bytes;
        bool always_left;  // libjpeg warns of it, so the fast decode must not take it
    };
    const Damage damages[] = {
        {"a marker inside an interval", data_start + 20, {0xFF, 0xD5}, true},
        {"a wrong restart number", first_restart + 1, {0xD3}, true},
        {"no restart marker", first_restart, {0x12, 0x34}, true},
        {"a run of 0xFF", data_start + data_size / 4, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"all bits set", data_start + 10, std::vector<unsigned char>(40, 0xFF), false},
        {"zeroed data", data_start + 10, std::vector<unsigned char>(40, 0x00), false},
        {"flipped bits", data_start + data_size / 3, {0x5A, 0xA5, 0x3C}, false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes damaged = whole;
        std::copy(damage.bytes.begin(), damage.bytes.end(), damaged.begin() + std::ptrdiff_t(damage.at));
        const auto fast = fast_eighth(damaged);
        if (damage.always_left) {
            EXPECT_FALSE(fast);
        }
        if (fast) {
            EXPECT_EQ(*fast, libjpeg_eighth(damaged));
        }
    }
}

}  // namespace
}  // namespace reelwarden::media
