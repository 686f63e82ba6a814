/*
 * Runs the preview worker and the histogram functions on small generated pictures. make_preview
 * turns one job into one result: it decodes the file, fits it into 2560 pixels, converts it if a
 * color manager is given and counts the histogram, or it returns an error text without a picture.
 * preview_worker takes batches of such jobs from one channel and sends the results into another,
 * passing over batches that a newer one has replaced.
 */
#include "thumbs/preview_worker.h"

#include <gtest/gtest.h>

#include "color/manager.h"
#include "media/histogram.h"
#include "support/icc_fixture.h"
#include "media/jpeg.h"
#include "support/media_fixtures.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace reelwarden::thumbs {
namespace {

using testing::TempDir;

TEST(PreviewWorker, FitsLargePicturesInto2560AndLeavesSmallerOnes) {
    TempDir dir;
    struct Case {
        std::uint32_t width, height, expected_width, expected_height;
    };
    // The longer side sets the scale: 6000 to 2560 is a factor of 0.4267, and 4000 times that is
    // 1706.7, rounded to 1707. The second case already has this size and must keep it, and the
    // third shows that small pictures are not enlarged.
    for (const Case& c : {Case{6000, 4000, 2560, 1707}, Case{2560, 1707, 2560, 1707}, Case{1000, 800, 1000, 800}}) {
        SCOPED_TRACE(c.width);
        const fs::path photo = dir / "photo.jpg";
        testing::write_file(photo, *media::encode_jpeg(testing::solid_image(c.width, c.height, 128), std::nullopt));
        const PreviewResult result = make_preview({photo, std::nullopt, 1, std::nullopt, 7, 3}, nullptr);
        ASSERT_TRUE(result.image);
        EXPECT_EQ(result.image->width, c.expected_width);
        EXPECT_EQ(result.image->height, c.expected_height);
        ASSERT_TRUE(result.histogram);
        // Sheet and position come back as the job gave them, so the receiver can tell where the
        // picture belongs.
        EXPECT_EQ(result.sheet, 7u);
        EXPECT_EQ(result.position, 3u);
    }
    // No such file was written. The failure comes back as a result instead of an exception.
    const PreviewResult failed = make_preview({dir / "photo.nef", std::nullopt, 1, std::nullopt, 0, 0}, nullptr);
    EXPECT_FALSE(failed.image);
    EXPECT_FALSE(failed.histogram);
    EXPECT_FALSE(failed.error.empty()) << "the reason goes with the result";
}

// Converted for the display before the histogram is counted, so both show what the loupe shows.
TEST(PreviewWorker, PreviewsAreConvertedForTheDisplay) {
    testing::TempDir dir;
    const auto photo = dir / "red.jpg";
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=0xC83228:s=64x48 -frames:v 1", photo));
    settings::ColorSettings settings;
    const auto display = [] { return std::optional(testing::builtin_bytes(color::BuiltinProfile::AdobeRgb)); };
    const auto colors = color::ColorManager::create(settings, display);
    const PreviewResult plain = make_preview({photo, std::nullopt, 1, color::BuiltinProfile::Srgb, 0, 0}, nullptr);
    const PreviewResult converted = make_preview({photo, std::nullopt, 1, color::BuiltinProfile::Srgb, 0, 0}, nullptr,
                                                 colors.get());
    ASSERT_TRUE(plain.image && converted.image);
    // Adobe RGB has the wider gamut, so the same red needs a smaller red value there. The lower
    // first byte proves the conversion.
    EXPECT_LT(converted.image->pixels[0], plain.image->pixels[0]);
    EXPECT_EQ(converted.histogram, media::histogram_paths(media::count_histogram(*converted.image)));
    settings.manage_previews = false;
    // update acts on the manager already in use, and the next preview equals the one made without
    // any manager.
    colors->update(settings);
    EXPECT_EQ(make_preview({photo, std::nullopt, 1, color::BuiltinProfile::Srgb, 0, 0}, nullptr, colors.get()).image,
              plain.image);
}

TEST(PreviewWorker, OnlyTheNewestBatchIsWorkedInItsOrder) {
    TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
        testing::write_file(dir / name, *media::encode_jpeg(testing::solid_image(32, 16, 100), std::nullopt));
    const auto job = [&](const char* name) { return PreviewJob{dir / name, std::nullopt, 1, std::nullopt, 0, 0}; };
    auto [batches, batch_receiver] = base::make_channel<PreviewBatch>();
    auto [result_sender, results] = base::make_channel<PreviewResult>();
    // Three batches wait before the worker looks: only the third one is worked.
    batches.send({job("a.jpg"), job("b.jpg")});
    batches.send({job("c.jpg")});
    batches.send({job("e.jpg"), job("d.jpg"), job("c.jpg")});
    {
        std::jthread worker(preview_worker,
                            PreviewWorkerContext{std::move(batch_receiver), nullptr, std::move(result_sender)});
        // Locals are destroyed in reverse order, so this sender goes before the jthread is joined.
        // The closed channel lets the worker return after the batch it has, and the join can
        // finish. A sender that outlived the thread would leave it waiting for more.
        base::Sender<PreviewBatch> closing = std::move(batches);
    }
    std::vector<std::string> order;
    while (auto result = results.try_recv()) order.push_back(result->path.filename().string());
    EXPECT_EQ(order, (std::vector<std::string>{"e.jpg", "d.jpg", "c.jpg"}));
}

TEST(Histogram, CountsAndOutlines) {
    media::RgbImage picture = testing::solid_image(2, 2, 90);
    picture.pixels[0] = picture.pixels[1] = picture.pixels[2] = 255;        // white
    picture.pixels[3] = 255, picture.pixels[4] = 0, picture.pixels[5] = 0;  // red
    const auto counts = media::count_histogram(picture);
    EXPECT_EQ(counts.luminance[255], 1u);
    // Pure red lands in bin 54 and not 255, because red carries only about a fifth of the
    // luminance.
    EXPECT_EQ(counts.luminance[54], 1u);
    EXPECT_EQ(counts.luminance[90], 2u);
    EXPECT_EQ(counts.red[90], 2u);
    EXPECT_EQ(counts.green[90], counts.blue[90]);

    // With three equal channels the luminance is that same value, so all four counts agree.
    const auto grey = media::count_histogram(testing::solid_image(3, 3, 40));
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.red, grey.blue);
    EXPECT_EQ(grey.red, grey.luminance);

    const auto paths = media::histogram_paths(counts);
    // The y axis points down: 150 is the base line for an empty bin and 0 the top.
    EXPECT_TRUE(paths[0].starts_with("M 0 150 L 0 150.0 L 1 150.0"));
    EXPECT_NE(paths[0].find(" L 90 0.0 "), std::string::npos);   // the tallest inner bin reaches the top
    // One pixel in bin 255 against two in the tallest inner bin, 90, is half the height: 150 - 150
    // * 1/2 = 75.
    EXPECT_TRUE(paths[0].ends_with(" L 255 75.0 L 255 150 Z"));  // bin 255 does not set the scale
    EXPECT_TRUE(paths[1].ends_with(" L 255 0.0 L 255 150 Z"));   // red: two at 255, capped at the top
    const auto empty = media::histogram_paths(media::count_histogram(testing::solid_image(1, 1, 0)));
    EXPECT_NE(empty[0].find(" L 0 0.0 "), std::string::npos);  // only bin 0: the scale falls back to it
}

}  // namespace
}  // namespace reelwarden::thumbs
