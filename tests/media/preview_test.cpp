/*
 * Checks how a preview picture and its facts (orientation, colour space, location) are obtained
 * from raw photos, JPEGs, other images and video clips. Tests build small files in a temporary
 * folder, from hand-assembled bytes, Qt images or the ffmpeg and exiftool programs, and pass them
 * to embedded_preview or picture_facts_of_file. The pool argument matters: null stands for
 * ExifTool not running, so a raw photo then needs a location given by the caller, while a running
 * pool lets the location or the bytes be looked up. Tests that need an external program skip
 * themselves when it is absent.
 */
#include "media/preview.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "exiftool/exiftool.h"
#include "media/jpeg.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::media {
namespace {

using testing::TempDir;

// Every pixel has the same value and no ICC profile is attached, so tests tell one of these JPEGs
// from another by its width and height.
std::string jpeg_of(std::uint32_t width, std::uint32_t height) {
    return *encode_jpeg(testing::solid_image(width, height, 90), std::nullopt);
}

// Builds one ISO media box: a 4-byte big-endian size, the type, then the payload. The size counts
// its own 8-byte header, so a 4000-byte payload gives 4008, written 00 00 0F A8. The type must be
// exactly four characters, or the size no longer matches the bytes. Calls nest, since a finished
// box is itself a valid payload.
std::string box(const char* type, const std::string& payload) {
    const std::uint32_t size = std::uint32_t(payload.size() + 8);
    return std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)} + type + payload;
}

// A candidate is a start tag paired with its length tag. The limit of 64 MiB is 67,108,864 bytes,
// so the 70,000,000-byte preview is passed over and the 9000-byte thumbnail wins although it is
// far smaller. Numbers may also come as text: " +123 " is read as 123, while "12.5", a negative
// start or a zero length rules out its pair.
TEST(PreviewTags, TheLargestUsablePreviewWins) {
    using nlohmann::json;
    struct Case {
        const char* name;
        json record;
        std::optional<PreviewLocation> expected;
    };
    const Case cases[] = {
        {"only a thumbnail", {{"ThumbnailOffset", 100}, {"ThumbnailLength", 8000}}, PreviewLocation{100, 8000}},
        {"the larger wins",
         {{"PreviewImageStart", 10},
          {"PreviewImageLength", 200'000},
          {"JpgFromRawStart", 20},
          {"JpgFromRawLength", 4'000'000}},
         PreviewLocation{20, 4'000'000}},
        {"equal lengths: the later",
         {{"PreviewImageStart", 10}, {"PreviewImageLength", 500}, {"OtherImageStart", 30}, {"OtherImageLength", 500}},
         PreviewLocation{30, 500}},
        {"above 64 MiB is ignored",
         {{"PreviewImageStart", 10},
          {"PreviewImageLength", 70'000'000},
          {"ThumbnailOffset", 5},
          {"ThumbnailLength", 9000}},
         PreviewLocation{5, 9000}},
        {"texts count",
         {{"PreviewImageStart", " +123 "}, {"PreviewImageLength", "123456"}},
         PreviewLocation{123, 123456}},
        {"bad texts and negatives",
         {{"PreviewImageStart", "-5"},
          {"PreviewImageLength", "12.5"},
          {"JpgFromRawStart", -1},
          {"JpgFromRawLength", 10},
          {"OtherImageStart", 1},
          {"OtherImageLength", 0}},
         std::nullopt},
        {"nothing", json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview_tag_offsets(c.record), c.expected);
    }
}

// GoogleTest builds a new fixture object for each test, so names such as camera.jpg can be used
// again in several tests, each with its own TempDir.
class PreviewTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(PreviewTest, RawPhotoAtAKnownLocation) {
    const std::string preview = jpeg_of(60, 40);
    const fs::path raw = dir / "photo.nef";
    // The JPEG starts right after 4096 filler bytes, which is why the location below is offset
    // 4096 with the JPEG's own length. Filler on both sides means a wrong offset or length cannot
    // pass unnoticed as a whole-file read.
    testing::write_file(raw, std::string(4096, 'R') + preview + std::string(100, 'R'));
    auto found = embedded_preview(raw, PreviewLocation{4096, preview.size()}, 6, nullptr);
    ASSERT_TRUE(found) << describe(found.error());
    EXPECT_EQ(found->image.width, 40u);  // turned by orientation 6
    EXPECT_EQ(found->image.height, 60u);

    // Gives the failure as text, or a marker when the call succeeds, so that each refusal below
    // fits on one line. The pool is null throughout.
    const auto failed = [&](const fs::path& path, std::optional<PreviewLocation> location) {
        auto result = embedded_preview(path, location, 1, nullptr);
        return result ? std::string("no failure") : describe(result.error());
    };
    // This file is never created: a zero length has to be refused before anything is opened,
    // otherwise the result would be a read error.
    EXPECT_EQ(failed(dir / "never-opened.nef", PreviewLocation{4096, 0}), "no embedded preview found");
    EXPECT_EQ(failed(raw, std::nullopt), "no embedded preview found");  // ExifTool not started yet
    // The length runs far past the end of the file but stays below the 64 MiB limit, so it is the
    // read that fails. The next case reads 100 bytes without trouble, but they are filler and fail
    // in the decoder instead.
    EXPECT_NE(failed(raw, PreviewLocation{4096, 10'000'000}).find("cannot read"), std::string::npos);
    EXPECT_NE(failed(raw, PreviewLocation{0, 100}).find("cannot decode image"), std::string::npos);
}

TEST_F(PreviewTest, RawPhotoThroughExifTool) {
    if (!testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    // A JPEG carrying an EXIF thumbnail, renamed: ExifTool reads it by content and reports the thumbnail.
    const fs::path photo = dir / "camera.jpg", raw = dir / "camera.arw", thumbnail = dir / "thumb.jpg";
    testing::write_file(photo, jpeg_of(320, 240));
    testing::write_file(thumbnail, jpeg_of(160, 120));
    // With <= ExifTool takes the tag's value from the named file. The single quotes keep the shell
    // from treating < as a redirection.
    ASSERT_TRUE(testing::run_tool("exiftool -q -overwrite_original '-ThumbnailImage<=" + thumbnail.string() + "' " +
                                  testing::quoted(photo)));
    fs::rename(photo, raw);
    auto pool = exiftool::ExifToolPool::start();
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    // No location is passed, so the preview has to be found through the pool. The photo is 320
    // wide and its thumbnail 160, so the width shows which of the two was decoded.
    auto found = embedded_preview(raw, std::nullopt, 1, pool->get());
    ASSERT_TRUE(found) << describe(found.error());
    EXPECT_EQ(found->image.width, 160u);  // the thumbnail, not the photo itself
}

// Canon's CR3 keeps its preview in a box of its own, which ExifTool gives only as bytes, with no offsets.
TEST_F(PreviewTest, RawPhotoWhosePreviewExifToolGivesOnlyAsBytes) {
    if (!testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    const std::string preview = jpeg_of(160, 120);
    // Big-endian 32-bit number, the byte order of the box format. The masks keep one byte of the
    // wider size_t at a time.
    const auto u32 = [](std::size_t n) {
        return std::string{char(n >> 24 & 0xFF), char(n >> 16 & 0xFF), char(n >> 8 & 0xFF), char(n & 0xFF)};
    };
    const std::string canon_preview_uuid = "\xEA\xF4\x2B\x5E\x1C\x98\x4B\x88\xB9\xFB\xB7\xDC\x40\x6E\x4D\x16";
    // The explicit length of 8 is needed because the literal begins with a zero byte: without it
    // the string would be built up to that byte and come out empty.
    const std::string prvw = box("PRVW",
                                 u32(0) + std::string("\0\1\0\xA0\0\x78\0\1", 8) + u32(preview.size()) + preview);
    const fs::path raw = dir / "IMG_0001.CR3";
    testing::write_file(raw, box("ftyp", std::string("crx \0\0\0\1crx isom", 16)) +
                                 box("moov", box("mvhd", std::string(100, '\0'))) +
                                 box("uuid", canon_preview_uuid + u32(0) + u32(1) + prvw));
    auto pool = exiftool::ExifToolPool::start();
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    auto found = embedded_preview(raw, std::nullopt, 6, pool->get());
    ASSERT_TRUE(found) << describe(found.error());
    EXPECT_EQ(found->image.width, 120u);  // turned by orientation 6
    EXPECT_EQ(found->image.height, 160u);

    // The same kind of file with nothing after its first box: ExifTool is running here, yet it has
    // no preview to give, which must end as a plain "no embedded preview found".
    testing::write_file(dir / "IMG_0002.CR3", box("ftyp", std::string("crx \0\0\0\1crx isom", 16)));
    const auto none = embedded_preview(dir / "IMG_0002.CR3", std::nullopt, 1, pool->get());
    ASSERT_FALSE(none);
    EXPECT_EQ(describe(none.error()), "no embedded preview found");
}

// A thumbnail made before the folder's metadata takes orientation and colour space from the file; they
// must be what the metadata gives once ExifTool has read it, or the picture is turned or coloured wrongly.
TEST_F(PreviewTest, AJpegsOwnFactsAreThoseExifToolGives) {
    if (!testing::have_program("exiftool") || !testing::have_program("ffmpeg"))
        GTEST_SKIP() << "ffmpeg makes and exiftool tags the fixtures";
    const fs::path thumbnail = dir / "thumbnail.jpg";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=32x24 -frames:v 1", thumbnail));
    struct Case {
        const char* name;
        std::string tags;  // exiftool arguments
        std::uint8_t orientation;
        std::optional<color::BuiltinProfile> color_hint;
    };
    // The # after a tag name makes ExifTool take the raw number instead of its printed wording.
    // Orientation is settled by precedence: with 6 in EXIF and 3 in XMP the answer is 6, XMP
    // counts when it stands alone, and the thumbnail's directory (IFD1) is used when nothing else
    // has a value. An orientation of 0 lies outside 1 to 8 and becomes 1, meaning not turned.
    const Case cases[] = {
        {"untagged", "-Make=Bench", 1, std::nullopt},
        {"turned right", "-IFD0:Orientation#=6", 6, std::nullopt},
        {"upside down, sRGB", "-IFD0:Orientation#=3 -ColorSpace#=1", 3, color::BuiltinProfile::Srgb},
        {"left, Adobe RGB (R03)", "-IFD0:Orientation#=8 -ColorSpace#=65535 -InteropIndex=R03", 8,
         color::BuiltinProfile::AdobeRgb},
        {"uncalibrated R98", "-ColorSpace#=65535 -InteropIndex=R98", 1, color::BuiltinProfile::AdobeRgb},
        {"out of range", "-IFD0:Orientation#=0", 1, std::nullopt},
        {"EXIF before XMP", "-IFD0:Orientation#=6 -XMP-tiff:Orientation#=3", 6, std::nullopt},
        {"only XMP", "-XMP-tiff:Orientation#=3", 3, std::nullopt},
        {"only the thumbnail's directory", "'-ThumbnailImage<=" + thumbnail.string() + "' -IFD1:Orientation#=5", 5,
         std::nullopt},
    };
    auto pool = exiftool::ExifToolPool::start();
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const std::vector<std::string> tags{"Orientation", "ColorSpace", "InteropIndex"};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path photo = dir / fmt::format("photo{}.jpg", n++);
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=orange:s=64x48 -frames:v 1", photo));
        ASSERT_TRUE(testing::run_tool("exiftool -q -overwrite_original " + c.tags + " " + testing::quoted(photo)));
        // The null pool makes this read the facts from the JPEG itself; the same file then goes
        // through ExifTool below for comparison.
        const auto own = picture_facts_of_file(photo, nullptr);
        ASSERT_TRUE(own) << describe(own.error());
        const auto records = (*pool)->read_tags(std::span(&photo, 1), tags);
        // The order matters: the call must have succeeded and returned one record before front()
        // may be touched, and that record may itself be empty.
        ASSERT_TRUE(records && records->size() == 1 && records->front());
        const PictureFacts read = picture_facts_of_tags(*records->front());
        // The two routes are compared with each other first and then with the fixed expectation,
        // so a mistake shared by both is still caught.
        EXPECT_EQ(own->orientation, read.orientation);
        EXPECT_EQ(own->color_hint, read.color_hint);
        EXPECT_EQ(own->orientation, c.orientation);
        EXPECT_EQ(own->color_hint, c.color_hint);
    }
    const auto missing = picture_facts_of_file(dir / "gone.jpg", nullptr);
    EXPECT_FALSE(missing);
}

TEST_F(PreviewTest, ARawPhotosOwnFactsComeThroughExifTool) {
    if (!testing::have_program("exiftool")) GTEST_SKIP() << "needs exiftool";
    // A JPEG with an EXIF thumbnail, turned and in Adobe RGB, renamed: ExifTool reads it by content.
    const fs::path photo = dir / "camera.jpg", raw = dir / "camera.nef", thumbnail = dir / "thumb.jpg";
    testing::write_file(photo, jpeg_of(320, 240));
    testing::write_file(thumbnail, jpeg_of(160, 120));
    ASSERT_TRUE(testing::run_tool("exiftool -q -overwrite_original '-ThumbnailImage<=" + thumbnail.string() +
                                  "' -IFD0:Orientation#=6 -ColorSpace#=65535 -InteropIndex=R03 " +
                                  testing::quoted(photo)));
    fs::rename(photo, raw);
    // Without ExifTool a raw photo's facts are reported as NoPreview instead of being filled with
    // defaults, so a caller cannot mistake them for real ones.
    EXPECT_EQ(picture_facts_of_file(raw, nullptr).error().kind, PreviewError::Kind::NoPreview);  // ExifTool starting
    auto pool = exiftool::ExifToolPool::start();
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const auto facts = picture_facts_of_file(raw, pool->get());
    ASSERT_TRUE(facts) << describe(facts.error());
    EXPECT_EQ(facts->orientation, 6);
    EXPECT_EQ(facts->color_hint, color::BuiltinProfile::AdobeRgb);
    ASSERT_TRUE(facts->preview_location);
    // The pool is null again: once the facts carry a location, the preview can be read without
    // asking ExifTool a second time. The 160 x 120 thumbnail comes out as 120 x 160 under
    // orientation 6.
    auto found = embedded_preview(raw, facts->preview_location, facts->orientation, nullptr);
    ASSERT_TRUE(found) << describe(found.error());
    EXPECT_EQ(found->image.width, 120u);  // the thumbnail, turned
    EXPECT_EQ(found->image.height, 160u);
}

TEST_F(PreviewTest, JpegOtherPicturesAndSound) {
    // The upper-case extension is deliberate input: the file must still be handled as a JPEG.
    // Orientation 8 swaps the sides, so 60 x 40 becomes 40 wide.
    const fs::path jpeg = dir / "photo.JPG";
    testing::write_file(jpeg, *encode_jpeg(testing::solid_image(60, 40, 50), std::string("fake profile")));
    auto photo = embedded_preview(jpeg, std::nullopt, 8, nullptr);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->image.width, 40u);
    EXPECT_EQ(photo->icc_profile, "fake profile");

    QImage png(30, 20, QImage::Format_ARGB32);
    // Half-transparent red: the first byte must still be 255 below, so the alpha value must not
    // darken the colour, as blending onto black would (to about 128).
    png.fill(QColor(255, 0, 0, 128));
    ASSERT_TRUE(png.save(QString::fromStdString((dir / "picture.png").string()), "PNG"));
    // Identical bytes under an extension that names no picture format, so the second pass of the
    // loop depends on the content.
    fs::copy_file(dir / "picture.png", dir / "picture.dat");
    for (const char* name : {"picture.png", "picture.dat"}) {
        auto other = embedded_preview(dir / name, std::nullopt, 1, nullptr);
        ASSERT_TRUE(other) << describe(other.error());
        EXPECT_EQ(other->image.width, 30u);
        EXPECT_EQ(other->image.pixels[0], 255);
        EXPECT_EQ(other->icc_profile, std::nullopt);
    }
    testing::write_file(dir / "noise.dat", "not a picture at all");
    EXPECT_EQ(embedded_preview(dir / "noise.dat", std::nullopt, 1, nullptr).error().kind, PreviewError::Kind::Image);

    // A sound file is answered by "no embedded preview found", unlike noise.dat above, which is
    // tried as a picture and gives an Image error.
    testing::write_file(dir / "take.wav", "RIFF");
    EXPECT_EQ(describe(embedded_preview(dir / "take.wav", std::nullopt, 1, nullptr).error()),
              "no embedded preview found");
}

// A picture of no known kind is read by its content, in a folder and under a name that are not UTF-8.
TEST_F(PreviewTest, OtherPicturesAreOpenedByTheirBytes) {
    QImage png(30, 20, QImage::Format_ARGB32);
    png.fill(QColor(0, 0, 255, 255));
    ASSERT_TRUE(png.save(QString::fromStdString((dir / "picture.png").string()), "PNG"));
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the d of "dir" is one.
    const fs::path folder = dir /
                            "Bad\xE9"
                            "dir";
    fs::create_directory(folder);
    for (const char* name : {"picture.dat", "\xE9t\xE9.dat", "\xE8t\xE8"}) {
        SCOPED_TRACE(name);
        // QString::fromStdString decodes UTF-8 and would not keep a lone \xE9 byte, so Qt writes
        // the picture under a plain name and the copy to the other names goes through
        // std::filesystem, which passes the bytes on unchanged.
        fs::copy_file(dir / "picture.png", folder / name);
        auto other = embedded_preview(folder / name, std::nullopt, 1, nullptr);
        ASSERT_TRUE(other) << describe(other.error());
        EXPECT_EQ(other->image.width, 30u);
        // Pixels are stored as red, green, blue, so index 2 is the blue of the first pixel.
        EXPECT_EQ(other->image.pixels[2], 255);
    }
    const auto missing = embedded_preview(folder / "gone.dat", std::nullopt, 1, nullptr);
    ASSERT_FALSE(missing);
    // A file that is not there must be an Io error, distinct from the Image error for content that
    // cannot be decoded.
    EXPECT_EQ(missing.error().kind, PreviewError::Kind::Io);
}

TEST_F(PreviewTest, ClipsGiveAFrameNearTheirStart) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the fixtures";
    // Brightness rises with time, so a picture's grey level tells when it was taken.
    struct Case {
        const char* name;
        double length;
        double slope;
        int expected_grey;
    };
    // The greys correspond to frames at 0.6 s and 1.0 s. In the short clip luma is 200 * 0.6 =
    // 120, which limited-range video turns into (120 - 16) * 255 / 219, about 121. In the long one
    // 100 * 1.0 = 100 becomes about 98.
    for (const Case& c : {Case{"short.mp4", 1.2, 200, 121}, Case{"long.mp4", 3.0, 100, 98}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testing::ffmpeg(fmt::format("-f lavfi -i color=black:s=64x32:r=10:d={} -vf "
                                                "geq=lum='T*{}':cb=128:cr=128 -pix_fmt yuv420p",
                                                c.length, c.slope),
                                    dir / c.name));
        auto frame = embedded_preview(dir / c.name, std::nullopt, 1, nullptr);
        ASSERT_TRUE(frame) << describe(frame.error());
        EXPECT_EQ(frame->image.width, 64u);
        // The centre pixel: row 16, column 32, three bytes a pixel, with rows 64 pixels long and
        // no padding. At 10 frames a second neighbouring frames differ by about 23 greys in the
        // short clip and 12 in the long one, so a tolerance of 8 absorbs compression loss but not
        // a wrong frame.
        EXPECT_NEAR(frame->image.pixels[(16 * 64 + 32) * 3], c.expected_grey, 8);
    }
}

// A thumbnail needs one frame: its decoder starts no threads of its own, where one per core would cost
// hundreds of MB for a 4K clip in each thumbnail worker. A second thread counts the process's threads
// while the frame is decoded.
TEST_F(PreviewTest, AClipFrameIsDecodedWithoutExtraThreads) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg makes the fixtures";
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "a single core never gets extra decoder threads";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=1280x720:rate=25 -t 3 -pix_fmt yuv420p", dir / "clip.mp4"));
    // On Linux /proc/self/task holds one directory entry for each thread of the process, including
    // threads started inside libraries.
    const auto threads = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
        return count;
    };
    std::atomic<bool> done = false;
    std::atomic<std::size_t> most = 0;
    // Must be taken before the counting thread starts; the 1 added stands for that thread. Counted
    // later, it would be included twice and hide one extra decoder thread.
    const std::size_t before = threads() + 1;  // with the counting thread
    std::thread counter([&] {
        while (!done) {
            // Loading and then storing is enough here because this thread is the sole writer of
            // most.
            most = std::max(most.load(), threads());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const auto frame = embedded_preview(dir / "clip.mp4", std::nullopt, 1, nullptr);
    // Stop and join come before the ASSERT: a failed ASSERT returns from the test at once, and
    // destroying a std::thread that is still joinable ends the whole program.
    done = true;
    counter.join();
    ASSERT_TRUE(frame) << describe(frame.error());
    EXPECT_LE(most.load(), before);
}

TEST_F(PreviewTest, ClipsThatCannotBeDecoded) {
    const std::string ftyp = box("ftyp", "isom\0\0\2\0isom");
    // Media data with no moov box, the index a player needs, is what a camera leaves when it stops
    // in mid-recording. The error has to say so, not just report a decoding failure.
    testing::write_file(dir / "interrupted.mp4", ftyp + box("mdat", std::string(4000, '\x55')));
    auto interrupted = embedded_preview(dir / "interrupted.mp4", std::nullopt, 1, nullptr);
    ASSERT_FALSE(interrupted);
    EXPECT_EQ(describe(interrupted.error()),
              "the recording was not finalized (no index): the camera stopped before closing the file");

    // This clip has no index either, but a JPEG sits inside one of its boxes with other bytes
    // before and after it, so the picture must be located within the payload. It is then shrunk to
    // fit 480: 1000 x 500 becomes 480 x 240.
    testing::write_file(dir / "with-jpeg.mov", ftyp + box("jpeg", "header" + jpeg_of(1000, 500) + "tail") +
                                                   box("mdat", std::string(100, '\0')));
    auto from_box = embedded_preview(dir / "with-jpeg.mov", std::nullopt, 1, nullptr);
    ASSERT_TRUE(from_box) << describe(from_box.error());
    EXPECT_EQ(from_box->image.width, 480u);
    EXPECT_EQ(from_box->image.height, 240u);

    // No such file is created, so the Braw answer has to come from the name alone, ahead of any
    // attempt to open it.
    auto braw = embedded_preview(dir / "clip.braw", std::nullopt, 1, nullptr);
    ASSERT_FALSE(braw);
    EXPECT_EQ(braw.error().video.kind, VideoError::Kind::Braw);
}

}  // namespace
}  // namespace reelwarden::media
