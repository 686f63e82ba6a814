/*
 * Drives the thumbnail workers from job to answer. A worker builds a key from the file's path,
 * size, time and, for pictures, its orientation, looks in the disk cache under the hash of that
 * key, and otherwise makes the picture or waveform and stores it. Conversion for the display comes
 * after the cache, so stored pictures keep the colors of their source. Jobs carry a generation,
 * and those of a replaced request are not worked. Results arrive over a channel in no fixed order,
 * so the tests look them up by path or kind.
 */
#include "thumbs/thumb_worker.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>

#include "base/fnv1a64.h"
#include "base/unix_nanos.h"
#include "color/manager.h"
#include "support/icc_fixture.h"
#include "media/jpeg.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"
#include "thumbs/disk_cache.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs {
namespace {

using testing::TempDir;

// Cache and result channel belong to the fixture and outlive each call of work, so a test can make
// a thumbnail in one call and meet it in the cache in the next. GoogleTest builds a new fixture
// for each test, so nothing carries over between tests.
class ThumbnailWorkers : public ::testing::Test {
protected:
    ThumbnailWorkers() {
        // make_channel returns both ends together, after the members were initialised, which is
        // why they are optionals filled here.
        auto [sender, receiver] = base::make_channel<ThumbResult>();
        results_sender.emplace(std::move(sender));
        results.emplace(std::move(receiver));
    }

    // Starts the workers, hands them `jobs` (the job's generation 0 means the current one) and collects
    // every answer once all four have finished.
    std::vector<ThumbResult> work(std::vector<ThumbJob> jobs, std::uint64_t advance_generation_by = 1,
                                  std::shared_ptr<color::ColorManager> colors = nullptr) {
        {
            // The sender is handed over without a move, so the fixture still has it for the next
            // call.
            ThumbWorkers workers(cache, nullptr, *results_sender, std::move(colors));
            std::uint64_t current = 0;
            // Each step makes the earlier generations stale. With 3 steps a test can hand in jobs
            // of generation 1 that are already out of date.
            for (std::uint64_t i = 0; i < advance_generation_by; ++i) current = workers.next_generation();
            for (ThumbJob& job : jobs) {
                if (job.generation == 0) job.generation = current;
                workers.send(std::move(job));
            }
        }  // closes the job channel and waits for the workers
        // The fixture's own sender keeps the channel open, so a blocking receive would wait
        // forever after the last answer; try_recv ends the loop once the channel is empty.
        std::vector<ThumbResult> answers;
        while (auto answer = results->try_recv()) answers.push_back(std::move(*answer));
        return answers;
    }

    // Several workers run at once, so the position of an answer in the list says nothing about its
    // job.
    const ThumbResult& answer_for(const std::vector<ThumbResult>& answers, const fs::path& path) {
        const auto found = std::find_if(answers.begin(), answers.end(), [&](auto& a) { return a.path == path; });
        EXPECT_NE(found, answers.end()) << path;
        return *found;
    }

    // Works out the name a worker must have used: the hash of the key and .jpg. Size and time are
    // read from the source now, so the source must not change between the work call and this one.
    fs::path cache_file(const fs::path& source, std::uint8_t orientation, bool video) {
        const auto nanos = base::unix_nanos(fs::last_write_time(source));
        return cache->dir() /
               (base::fnv1a64_hex(thumbnail_key(source, fs::file_size(source), nanos, orientation, video)) + ".jpg");
    }

    // Declared before cache, whose initialiser needs the path, and so destroyed after it.
    TempDir dir;
    std::shared_ptr<thumbs::DiskCache> cache = std::make_shared<thumbs::DiskCache>(
        dir / "thumbs", thumbs::DiskCacheLimits{1 << 30, 0, std::nullopt});
    std::optional<base::Sender<ThumbResult>> results_sender;
    std::optional<base::Receiver<ThumbResult>> results;
};

TEST(ThumbnailKeys, NameTheFileItsVersionAndTheRotation) {
    // Path, size, time, orientation and the 480-pixel limit all go into the key. A file that was
    // changed gets a new name, and its old entry is simply no longer asked for. Videos add a part
    // of their own.
    EXPECT_EQ(thumbnail_key("/shoot/A001.JPG", 12, 34, 6, false), "v2|/shoot/A001.JPG|12|34|6|480");
    EXPECT_EQ(thumbnail_key("/shoot/C001.MP4", 12, 34, 1, true), "v2|/shoot/C001.MP4|12|34|1|480|t1");
    // Names that are not UTF-8 in their escaped form: two that read alike are two pictures.
    EXPECT_EQ(waveform_key("/shoot/bad\xff.wav", 5, 0), "peaks1|/shoot/bad\\xFF.wav|5|0");
    EXPECT_NE(thumbnail_key("/shoot/IMG\xE8.JPG", 12, 34, 1, false),
              thumbnail_key("/shoot/IMG\xE9.JPG", 12, 34, 1, false));
}

TEST(ThumbnailKeys, WaveformBars) {
    EXPECT_EQ(waveform_bars({}), std::vector<float>(64, 0.0f));
    // 512 peaks make 64 bars of eight peaks each, so index 8 is the first peak of bar 1.
    std::vector<std::uint8_t> quiet(512, 0);
    quiet[8] = 4;  // the loudest peak, in bar 1
    const auto bars = waveform_bars(quiet);
    // Full scale would take a gain of 255 / 4, about 64. The limit of 32 leaves the bar at about
    // 0.5, so near silence does not look loud.
    EXPECT_FLOAT_EQ(bars[1], 4 / 255.0f * 32);  // amplified 32 times, not to full scale
    EXPECT_FLOAT_EQ(bars[0], 0.0f);
    std::vector<std::uint8_t> loud(512, 51);
    // The loudest peak is already at full scale, so the gain is 1 and the other bars stay at 51 /
    // 255 = 0.2.
    loud[511] = 255;
    const auto full = waveform_bars(loud);
    EXPECT_FLOAT_EQ(full[63], 1.0f);
    EXPECT_FLOAT_EQ(full[0], 0.2f);
}

TEST_F(ThumbnailWorkers, MakeAndCacheThumbnailsOfEveryKind) {
    if (!testing::have_program("ffmpeg") || !testing::have_program("sox"))
        GTEST_SKIP() << "ffmpeg and sox make the fixtures";
    // Plain text is enough, because the test asks only that these bytes travel unchanged from the
    // source into the cached thumbnail.
    const std::string profile = "an ICC profile's bytes";
    const fs::path jpeg = dir / "photo.jpg", png = dir / "drawing.png", raw = dir / "photo.nef",
                   clip = dir / "phone.mp4", wav = dir / "take.wav";
    testing::write_file(jpeg, *media::encode_jpeg(testing::solid_image(1200, 800, 70), profile));
    QImage drawing(200, 100, QImage::Format_RGB888);
    drawing.fill(QColor(10, 200, 30));
    ASSERT_TRUE(drawing.save(QString::fromStdString(png.string()), "PNG"));
    const std::string embedded = *media::encode_jpeg(testing::solid_image(600, 400, 200), std::nullopt);
    // A thousand filler bytes and then a JPEG: the worker gets the picture from the offset and
    // length in the job, and the rest of the file need not make sense.
    testing::write_file(raw, std::string(1000, 'R') + embedded);
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=size=192x108:rate=10 -t 2 -pix_fmt yuv420p", clip));
    // Without exiftool the clip stays unrotated, and the expected size below follows through
    // `rotated`.
    if (testing::have_program("exiftool")) {
        ASSERT_TRUE(testing::run_tool("exiftool -q -overwrite_original -Rotation=90 " + testing::quoted(clip)));
    }
    ASSERT_TRUE(testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(wav) + " synth 1 square 50 vol 0.5"));

    // The number after the preview location is the orientation, where 6 means a quarter turn. The
    // generation is left out and so is 0, which work replaces with the current one.
    const auto answers = work({{jpeg, std::nullopt, 1},
                               {png, std::nullopt, 1},
                               {raw, media::PreviewLocation{1000, embedded.size()}, 6},
                               {clip, std::nullopt, 1},
                               {wav, std::nullopt, 1}});
    ASSERT_EQ(answers.size(), 5u);
    struct Expected {
        fs::path path;
        std::uint32_t width, height;
    };
    const bool rotated = testing::have_program("exiftool");
    // The longer side becomes 480, also for small sources: the clip of 192 by 108 grows 2.5 times
    // to 480 by 270. The raw file's preview of 600 by 400 becomes 480 by 320 and, after its
    // quarter turn, 320 by 480.
    for (const Expected& e : {Expected{jpeg, 480, 320}, Expected{png, 480, 240}, Expected{raw, 320, 480},
                              Expected{clip, rotated ? 270u : 480u, rotated ? 480u : 270u}}) {
        SCOPED_TRACE(e.path);
        const ThumbResult& answer = answer_for(answers, e.path);
        ASSERT_TRUE(answer.image);
        EXPECT_EQ(answer.image->width, e.width);
        EXPECT_EQ(answer.image->height, e.height);
        EXPECT_FALSE(answer.waveform);
    }
    const ThumbResult& strip = answer_for(answers, wav);
    EXPECT_TRUE(strip.waveform);
    ASSERT_TRUE(strip.bars);
    // The wave was made at half volume, so a gain of about 2, well below the limit of 32, brings
    // each bar to 1.
    EXPECT_EQ(*strip.bars, std::vector<float>(64, 1.0f));  // a steady square wave, normalised

    // The cache holds each thumbnail in the source's colour space, with the source's profile.
    auto cached = media::decode_jpeg(testing::read_file(cache_file(jpeg, 1, false)));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->icc_profile, profile);
    EXPECT_EQ(cached->image.width, 480u);
    EXPECT_FALSE(media::decode_jpeg(testing::read_file(cache_file(png, 1, false)))->icc_profile);
    // The name holds orientation 1 from the job even if the clip is rotated: a video's rotation is
    // read from the file while decoding.
    EXPECT_TRUE(fs::exists(cache_file(clip, 1, true)));
    EXPECT_TRUE(fs::exists(cache_file(raw, 6, false)));
    // Five sources and five files: the .peaks file of the recording counts like the four pictures.
    EXPECT_EQ(thumbs::DiskCache::list_entries(cache->dir()).size(), 5u);

    // A later request is served from the cache without decoding the source.
    testing::write_file(cache_file(jpeg, 1, false), *media::encode_jpeg(testing::solid_image(12, 10, 0), std::nullopt));
    const auto again = work({{jpeg, std::nullopt, 1}});
    ASSERT_EQ(again.size(), 1u);
    // 12 is the width of the picture planted in the cache; made from the source it would be 480.
    EXPECT_EQ(again[0].image->width, 12u);
    // Another orientation is another thumbnail.
    const auto turned = work({{jpeg, std::nullopt, 6}});
    // Orientation 6 gives another key, so the planted file is not found. The source is decoded
    // again, and 480 by 320 turned is 320 wide.
    EXPECT_EQ(turned[0].image->width, 320u);
}

// The pictures reach the cells converted for the display (here an Adobe RGB one, so an sRGB red
// changes), also when they come from the disk cache, which keeps them as decoded; with thumbnails not
// managed they stay as they are.
TEST_F(ThumbnailWorkers, PicturesAreConvertedForTheDisplay) {
    const fs::path photo = dir / "red.jpg";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=0xC83228:s=64x48 -frames:v 1", photo));
    const auto display = [] { return std::optional(testing::builtin_bytes(color::BuiltinProfile::AdobeRgb)); };
    const auto managed = [&](bool manage) {
        settings::ColorSettings settings;
        settings.manage_thumbnails = manage;
        return color::ColorManager::create(settings, display);
    };
    const ThumbJob job{.path = photo, .color_hint = color::BuiltinProfile::Srgb};
    // This run fills the cache. The key says nothing about the display or the color settings, so
    // the second run finds the same file and differs only in the conversion afterwards.
    const auto plain = work({job}, 1, managed(false));
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_TRUE(plain[0].image);
    const auto converted = work({job}, 1, managed(true));  // from the cache now
    ASSERT_TRUE(converted[0].image);
    const auto& before = plain[0].image->pixels;
    const auto& after = converted[0].image->pixels;
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before, after);
    EXPECT_LT(after[0], before[0]);  // Adobe RGB needs less red for the same sRGB red
    const auto cached = media::decode_jpeg_preview(testing::read_file(cache_file(photo, 1, false)));
    ASSERT_TRUE(cached);
    // The tolerance allows for JPEG loss. The point is that the stored red is that of the
    // unconverted picture.
    EXPECT_NEAR(cached->image.pixels[0], before[0], 2);
}

// Before the folder's metadata, a photo's job has no orientation or colour space: the worker reads them
// from the file, and the thumbnail is the one the metadata's job makes, under the same cache name.
TEST_F(ThumbnailWorkers, AThumbnailMadeBeforeTheMetadataIsTheOneMadeWithIt) {
    if (!testing::have_program("ffmpeg") || !testing::have_program("exiftool"))
        GTEST_SKIP() << "ffmpeg makes and exiftool tags the fixture";
    const fs::path photo = dir / "turned.jpg";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=0xC83228:s=64x48 -frames:v 1", photo));
    // Orientation 6 is a quarter turn. ColorSpace 65535, uncalibrated, together with the
    // interoperability index R03 is how Exif marks Adobe RGB. The hash sign makes exiftool take
    // the number as it is.
    ASSERT_TRUE(
        testing::run_tool("exiftool -q -overwrite_original -IFD0:Orientation#=6 -ColorSpace#=65535 "
                          "-InteropIndex=R03 " +
                          testing::quoted(photo)));
    const auto colors = [] {
        return color::ColorManager::create(settings::ColorSettings{}, [] {
            return std::optional(testing::builtin_bytes(color::BuiltinProfile::Srgb));
        });
    };
    const auto before = work({{.path = photo, .facts_from_file = true}}, 1, colors());
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(before[0].image);
    // The answer carries the orientation the worker found in the file, since the job did not give
    // one.
    EXPECT_EQ(before[0].orientation, 6);
    EXPECT_TRUE(fs::exists(cache_file(photo, 6, false)));

    // Both jobs use the same cache name, so without this the second would be served the first
    // one's file and the comparison would prove nothing.
    fs::remove_all(cache->dir());
    const auto with_metadata = work({{.path = photo, .orientation = 6, .color_hint = color::BuiltinProfile::AdobeRgb}},
                                    1, colors());
    ASSERT_TRUE(with_metadata[0].image);
    // 64 by 48 becomes 480 by 360, and the quarter turn makes it 360 wide.
    EXPECT_EQ(with_metadata[0].image->width, 360u);  // turned upright
    EXPECT_EQ(before[0].image->width, with_metadata[0].image->width);
    EXPECT_EQ(before[0].image->height, with_metadata[0].image->height);
    EXPECT_EQ(before[0].image->pixels, with_metadata[0].image->pixels);

    // Without the file's facts the picture would lie turned and in the default colour space.
    fs::remove_all(cache->dir());
    const auto unaware = work({{.path = photo}}, 1, colors());
    ASSERT_TRUE(unaware[0].image);
    EXPECT_EQ(unaware[0].image->width, 480u);
    // The same bytes read as sRGB instead of Adobe RGB give another red on the sRGB display. A gap
    // above 8 is more than JPEG loss would explain.
    EXPECT_GT(std::abs(int(unaware[0].image->pixels[0]) - int(with_metadata[0].image->pixels[0])), 8);
}

TEST_F(ThumbnailWorkers, StaleJobsAreDroppedOrAnsweredAsSkipped) {
    const fs::path jpeg = dir / "photo.jpg", wav = dir / "take.wav";
    testing::write_file(jpeg, *media::encode_jpeg(testing::solid_image(64, 48, 70), std::nullopt));
    // Four letters are no recording, but the stale job is answered as skipped, without bars, so
    // the content does not matter.
    testing::write_file(wav, "RIFF");
    // Jobs of request 1 while request 3 is the current one, then one job of the current request.
    const auto answers = work({{jpeg, std::nullopt, 1, std::nullopt, 1, 0, 0},
                               {wav, std::nullopt, 1, std::nullopt, 1, 0, 1},
                               {jpeg, std::nullopt, 1, std::nullopt, 0, 0, 2}},
                              3);
    // Three jobs give two answers: the stale picture at position 0 is dropped without a word,
    // while the stale waveform at position 1 is reported as skipped.
    ASSERT_EQ(answers.size(), 2u);
    const auto skipped = std::find_if(answers.begin(), answers.end(), [](auto& a) { return a.waveform; });
    ASSERT_NE(skipped, answers.end());
    EXPECT_TRUE(skipped->skipped);
    EXPECT_FALSE(skipped->bars);
    EXPECT_EQ(skipped->position, 1u);
    const auto picture = std::find_if(answers.begin(), answers.end(), [](auto& a) { return !a.waveform; });
    EXPECT_EQ(picture->position, 2u);
    EXPECT_TRUE(picture->image);
}

TEST_F(ThumbnailWorkers, FailuresAnswerWithoutAPictureAndBadCacheFilesAreReplaced) {
    if (!testing::have_program("sox")) GTEST_SKIP() << "sox makes the fixture";
    const fs::path wav = dir / "take.wav";
    ASSERT_TRUE(testing::run_tool("sox -n -r 8000 -b 16 -c 1 " + testing::quoted(wav) + " synth 0.5 sine 300"));
    const auto nanos = base::unix_nanos(fs::last_write_time(wav));
    const fs::path peaks = cache->dir() / (base::fnv1a64_hex(waveform_key(wav, fs::file_size(wav), nanos)) + ".peaks");
    // One byte short of the 512 peaks a waveform has. The worker must notice this, measure the
    // recording again and write the file anew.
    testing::write_file(peaks, std::string(511, '\x7f'));
    testing::write_file(dir / "broken.jpg", "not a JPEG");
    const auto answers = work({{wav, std::nullopt, 1},
                               {dir / "broken.jpg", std::nullopt, 1},
                               {dir / "missing.jpg", std::nullopt, 1},
                               {dir / "clip.braw", std::nullopt, 1}});
    // A job that fails is still answered, so four jobs give four answers. missing.jpg and
    // clip.braw were never written, and broken.jpg cannot be decoded.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answer_for(answers, wav).bars);
    EXPECT_EQ(testing::read_file(peaks).size(), 512u);
    for (const char* name : {"broken.jpg", "missing.jpg", "clip.braw"})
        EXPECT_FALSE(answer_for(answers, dir / name).image);
}

}  // namespace
}  // namespace reelwarden::thumbs
