/*
 * Checks the colour manager against conversions made directly with lcms2, and the cache that holds
 * its transforms. A fake display supplies the target profile through a reader callback, and sRGB
 * takes its place when there is none. Most tests push the same four pixels through the manager and
 * compare the bytes. They also pin down when transforms are reused and when a change of settings
 * or display discards them.
 */
#include "color/manager.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include "support/icc_fixture.h"

using namespace reelwarden;
using namespace reelwarden::color;
namespace rt = reelwarden::testing;

namespace {

using Pixels = std::vector<std::uint8_t>;

// The conversion made directly with lcms2, independently of the manager.
Pixels converted_by_lcms(std::string_view from, std::string_view to, Pixels pixels) {
    cmsHPROFILE source = cmsOpenProfileFromMem(from.data(), cmsUInt32Number(from.size()));
    cmsHPROFILE destination = cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size()));
    // The results are compared byte for byte, so the manager has to agree with the perceptual
    // intent and the default flags used here.
    cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_8, destination, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    Pixels out(pixels.size());
    // lcms2 counts pixels, not bytes, hence the division by three.
    cmsDoTransform(transform, pixels.data(), out.data(), cmsUInt32Number(pixels.size() / 3));
    cmsDeleteTransform(transform);
    cmsCloseProfile(source);
    cmsCloseProfile(destination);
    return out;
}

// Four RGB pixels: pure red, pure green, mid grey and a mixed colour. The grey starts at index 6.
const Pixels sample{255, 0, 0, 0, 255, 0, 128, 128, 128, 10, 200, 90};

// A display whose profile the test sets.
struct Display {
    // Shared with the reader, so a test can change the profile after the manager was created. An
    // empty optional stands for a display without a profile.
    std::shared_ptr<std::optional<std::string>> profile = std::make_shared<std::optional<std::string>>();
    DisplayProfileReader reader() const {
        return [profile = profile] { return *profile; };
    }
};

// Works on its own copy of the pixels, which are converted in place as an image one row high. The
// caller's sample stays untouched for the comparison.
Pixels manage(ColorManager& manager, Pixels pixels, std::optional<std::string_view> embedded,
              std::optional<BuiltinProfile> hint, ColorPurpose purpose = ColorPurpose::Thumbnails) {
    color_manage_pixels(manager, pixels, std::uint32_t(pixels.size() / 3), 1, embedded, hint, purpose);
    return pixels;
}

std::string srgb() { return rt::builtin_bytes(BuiltinProfile::Srgb); }

}  // namespace

TEST(ColorManager, ConvertsFromTheHintedProfileToTheDisplay) {
    Display display;
    *display.profile = rt::builtin_bytes(BuiltinProfile::DisplayP3);
    const auto manager = ColorManager::create(settings::ColorSettings{}, display.reader());
    const Pixels out = manage(*manager, sample, std::nullopt, BuiltinProfile::AdobeRgb);
    EXPECT_EQ(out, converted_by_lcms(rt::builtin_bytes(BuiltinProfile::AdobeRgb), **display.profile, sample));
    // Rules out that both sides merely returned their input.
    EXPECT_NE(out, sample);
}

TEST(ColorManager, WithoutADisplayProfileConvertsToSrgb) {
    Display display;
    const auto manager = ColorManager::create(settings::ColorSettings{}, display.reader());
    // Adobe RGB shares sRGB's red; its mid grey is a touch lighter in sRGB.
    const Pixels out = manage(*manager, sample, std::nullopt, BuiltinProfile::AdobeRgb);
    EXPECT_EQ(out, converted_by_lcms(rt::builtin_bytes(BuiltinProfile::AdobeRgb), srgb(), sample));
    EXPECT_NEAR(out[0], 255, 1);
    EXPECT_NEAR(out[1], 0, 2);
    EXPECT_NEAR(out[6], 129, 1);
    // A neutral grey has to stay neutral.
    EXPECT_EQ(out[6], out[7]);
    // sRGB to sRGB changes nothing that matters.
    const Pixels same = manage(*manager, sample, std::nullopt, BuiltinProfile::Srgb);
    // Rounding on the way through the transform may move a value by one, so equality would be too
    // strict.
    for (std::size_t i = 0; i < sample.size(); ++i) EXPECT_NEAR(same[i], sample[i], 1) << i;
}

TEST(ColorManager, EachPurposeFollowsItsOwnSwitch) {
    Display display;
    settings::ColorSettings settings;
    settings.manage_thumbnails = false;
    const auto manager = ColorManager::create(settings, display.reader());
    // With its switch off a purpose gets its pixels back unchanged, although the hint names a
    // different colour space.
    EXPECT_EQ(manage(*manager, sample, std::nullopt, BuiltinProfile::AdobeRgb, ColorPurpose::Thumbnails), sample);
    EXPECT_NE(manage(*manager, sample, std::nullopt, BuiltinProfile::AdobeRgb, ColorPurpose::Previews), sample);
}

TEST(ColorManager, SourceIsTheEmbeddedProfileThenTheHintThenTheDefault) {
    Display display;
    settings::ColorSettings settings;
    settings.default_profile = "Adobe RGB (1998)";
    const auto manager = ColorManager::create(settings, display.reader());
    const std::string p3 = rt::builtin_bytes(BuiltinProfile::DisplayP3);
    // The hint differs from the embedded profile, so the result shows which of the two was used.
    // The next two checks drop one source at a time.
    EXPECT_EQ(manage(*manager, sample, p3, BuiltinProfile::Srgb), converted_by_lcms(p3, srgb(), sample));
    EXPECT_EQ(manage(*manager, sample, std::nullopt, BuiltinProfile::ProPhotoRgb),
              converted_by_lcms(rt::builtin_bytes(BuiltinProfile::ProPhotoRgb), srgb(), sample));
    EXPECT_EQ(manage(*manager, sample, std::nullopt, std::nullopt),
              converted_by_lcms(rt::builtin_bytes(BuiltinProfile::AdobeRgb), srgb(), sample));
}

TEST(ColorManager, SourcesAreCachedOnceEvenWhenTheyFail) {
    Display display;
    const auto manager = ColorManager::create(settings::ColorSettings{}, display.reader());
    const std::string p3 = rt::builtin_bytes(BuiltinProfile::DisplayP3);
    // Equal bytes at another address: the cache has to recognise a profile by its content, not by
    // its pointer.
    const std::string p3_again = p3;
    manage(*manager, sample, p3, std::nullopt);
    manage(*manager, sample, p3_again, std::nullopt);
    EXPECT_EQ(manager->cached_transforms(), 1u);
    // 200 bytes keep the 128-byte header but lose nearly all of the profile's data.
    const std::string damaged = p3.substr(0, 200);
    // A damaged embedded profile leaves the pixels alone; the hint does not step in for it.
    EXPECT_EQ(manage(*manager, sample, damaged, BuiltinProfile::Srgb), sample);
    EXPECT_EQ(manage(*manager, sample, damaged, BuiltinProfile::Srgb), sample);
    // One entry for the good profile and one for the damaged one. The failure is remembered, so
    // the second attempt added nothing.
    EXPECT_EQ(manager->cached_transforms(), 2u);
}

TEST(ColorManager, UpdateReportsChangesAndDropsTransforms) {
    Display display;
    settings::ColorSettings settings;
    const auto manager = ColorManager::create(settings, display.reader());
    manage(*manager, sample, std::nullopt, BuiltinProfile::Srgb);
    // Equal settings and an unchanged display report no change and keep the cached transform.
    EXPECT_FALSE(manager->update(settings));
    EXPECT_EQ(manager->cached_transforms(), 1u);

    settings.manage_previews = false;
    // Changing a single switch empties the whole cache, though the cached transform was made for
    // thumbnails and the switch concerns previews.
    EXPECT_TRUE(manager->update(settings));
    EXPECT_EQ(manager->cached_transforms(), 0u);

    // A new display profile is used from the next conversion on.
    manage(*manager, sample, std::nullopt, BuiltinProfile::Srgb);
    *display.profile = rt::builtin_bytes(BuiltinProfile::DisplayP3);
    // The settings are the same as before, so the change reported here comes from reading the
    // display profile again.
    EXPECT_TRUE(manager->update(settings));
    EXPECT_EQ(manage(*manager, sample, std::nullopt, BuiltinProfile::Srgb),
              converted_by_lcms(srgb(), rt::builtin_bytes(BuiltinProfile::DisplayP3), sample));
    // The new profile is now the known one, and a second update finds nothing to do.
    EXPECT_FALSE(manager->update(settings));
}

// A transform built while the configuration changed belongs to the old display: it is not kept.
TEST(TransformCache, StoreOfAnOlderGenerationIsDropped) {
    TransformCache cache;
    // A builder notes the generation before it starts and hands it back with the result. Clearing
    // moves the generation on, which is how a late store is recognised.
    const std::uint64_t before = cache.generation();
    cache.clear();
    cache.store(BuiltinProfile::Srgb, nullptr, before);
    EXPECT_FALSE(cache.find(BuiltinProfile::Srgb));
    cache.store(BuiltinProfile::Srgb, nullptr, cache.generation());
    const auto found = cache.find(BuiltinProfile::Srgb);
    // A stored null is still a hit: the outer optional says whether there is an entry, the pointer
    // inside what it holds. Testing only the pointer would confuse this with the miss below.
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, nullptr);
    EXPECT_FALSE(cache.find(bytes_key("other")));
    EXPECT_EQ(bytes_key("same"), bytes_key(std::string("same")));
}
