/*
 * Checks how ICC profiles are resolved, loaded, named and listed, and what the built-in ones
 * contain. Most tests build profile bytes in memory, from a built-in profile or through Little
 * CMS, write them into a temporary folder and hand the path to the loader, so the path from disk
 * to parsed profile is exercised. A load gives either a named profile or a reason, and the reason
 * is compared as text. Resolving the default never fails: it gives a profile with or without a
 * warning.
 */
#include "color/profiles.h"

#include <array>
#include <ctime>

#include <gtest/gtest.h>

#include "support/icc_fixture.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::color;
namespace rt = reelwarden::testing;

namespace {

// A copy of the bytes with the header's device class (at 12) or colour space (at 16) replaced.
std::string with_header(std::string bytes, std::size_t at, std::string_view value) {
    // A header signature is exactly four characters. Replacing four with four keeps the length, so
    // the tag offsets further on still point at their data.
    bytes.replace(at, 4, value);
    return bytes;
}

}  // namespace

TEST(ColorProfiles, DefaultProfileNamesABuiltInExactly) {
    struct Case {
        std::string name;
        BuiltinProfile expected;
    };
    // Only the exact spelling selects a built-in. A different case, a leading space or an unknown
    // name gives ProPhoto RGB, and without a warning, since no file was asked for.
    for (const Case& c :
         {Case{"sRGB IEC61966-2.1", BuiltinProfile::Srgb}, Case{"Adobe RGB (1998)", BuiltinProfile::AdobeRgb},
          Case{"Display P3", BuiltinProfile::DisplayP3}, Case{"srgb iec61966-2.1", BuiltinProfile::ProPhotoRgb},
          Case{" sRGB IEC61966-2.1", BuiltinProfile::ProPhotoRgb}, Case{"Mine", BuiltinProfile::ProPhotoRgb}}) {
        SCOPED_TRACE(c.name);
        settings::ColorSettings settings;
        settings.default_profile = c.name;
        const ResolvedDefault resolved = resolve_default_color_profile(settings);
        EXPECT_EQ(resolved.profile, DefaultProfile(c.expected));
        EXPECT_FALSE(resolved.warning);
    }
}

// With a path set, the file is tried first and the name serves as the fallback. The warning
// therefore names Adobe RGB twice: once as what was wanted and once as what is used instead.
TEST(ColorProfiles, MissingProfileFileFallsBackWithWarning) {
    rt::TempDir dir;
    settings::ColorSettings settings;
    settings.default_profile = "Adobe RGB (1998)";
    settings.default_profile_path = dir / "gone.icc";
    const ResolvedDefault resolved = resolve_default_color_profile(settings);
    EXPECT_EQ(resolved.profile, DefaultProfile(BuiltinProfile::AdobeRgb));
    EXPECT_EQ(resolved.warning,
              "\u201CAdobe RGB (1998)\u201D can't be used (not found); Adobe RGB (1998) is used instead.");
}

TEST(ColorProfiles, ChosenProfileFileIsUsedWithItsOwnName) {
    rt::TempDir dir;
    const std::string bytes = rt::srgb_described({{"en", "US", "Studio Monitor"}});
    rt::write_file(dir / "studio.icc", bytes);
    settings::ColorSettings settings;
    // This name matches no built-in and appears nowhere in the result: once the file loads, the
    // name comes from the profile's own description.
    settings.default_profile = "whatever the dialog said";
    settings.default_profile_path = dir / "studio.icc";
    const ResolvedDefault resolved = resolve_default_color_profile(settings);
    ASSERT_TRUE(std::holds_alternative<FileProfile>(resolved.profile));
    EXPECT_EQ(std::get<FileProfile>(resolved.profile).name, "Studio Monitor");
    // The file's bytes are kept unchanged, not written out again from the parsed profile.
    EXPECT_EQ(*std::get<FileProfile>(resolved.profile).bytes, bytes);
    EXPECT_FALSE(resolved.warning);
}

TEST(ColorProfiles, RefusesFilesThatAreNoUsableRgbProfile) {
    rt::TempDir dir;
    const std::string srgb = rt::builtin_bytes(BuiltinProfile::Srgb);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE grey_profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    const std::string grey = rt::save_profile(grey_profile);
    // Closing the profile does not release the curve it was built from, so each handle is freed by
    // itself, after the bytes have been saved.
    cmsCloseProfile(grey_profile);
    cmsFreeToneCurve(gamma);
    std::string damaged = srgb;
    // 200 bytes keep the 128-byte header and the tag count after it but cut off the tag data. The
    // file thus passes for an ICC profile at first and fails only when it is parsed.
    damaged.resize(200);

    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // 131 bytes is one short of the 128-byte header plus the 4-byte tag count. The 400 letters are
    // long enough but lack the ICC signature. The last two cases change one header field each, so
    // the device class and the colour space are shown to be checked separately.
    for (const Case& c :
         {Case{"short.icc", srgb.substr(0, 131), "not an ICC profile"},
          Case{"text.icc", std::string(400, 'x'), "not an ICC profile"}, Case{"grey.icc", grey, "not an RGB profile"},
          Case{"printer.icc", with_header(srgb, 12, "prtr"), "not an RGB profile"},
          Case{"cmyk.icc", with_header(srgb, 16, "CMYK"), "not an RGB profile"}}) {
        SCOPED_TRACE(c.name);
        rt::write_file(dir / c.name, c.bytes);
        const auto loaded = load_icc_profile(dir / c.name);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), c.reason);
    }
    rt::write_file(dir / "damaged.icc", damaged);
    const auto loaded = load_icc_profile(dir / "damaged.icc");
    ASSERT_FALSE(loaded);
    // Only the prefix is compared, as the rest is the detailed reason for the parse failure; a
    // mismatch prints the whole text.
    EXPECT_TRUE(loaded.error().starts_with("unreadable: ")) << loaded.error();
    EXPECT_EQ(load_icc_profile(dir / "nothing.icc").error(), "not found");
}

TEST(ColorProfiles, InputAndColourSpaceProfilesPass) {
    rt::TempDir dir;
    const std::string srgb = rt::builtin_bytes(BuiltinProfile::Srgb);
    // These are the input, colour space and display classes. Changing the class leaves the
    // description tag alone, so the name stays the same in each round.
    for (const std::string_view device_class : {"scnr", "spac", "mntr"}) {
        SCOPED_TRACE(device_class);
        rt::write_file(dir / "p.icc", with_header(srgb, 12, device_class));
        const auto loaded = load_icc_profile(dir / "p.icc");
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(loaded->name, "sRGB IEC61966-2.1");
    }
}

TEST(ColorProfiles, ProfileOverTheToneCurveLimitIsUnreadable) {
    rt::TempDir dir;
    std::vector<cmsUInt16Number> table(50'000);
    // A straight ramp over the full 16-bit range: entry 0 is 0 and entry 49999 is 49999 * 65535 /
    // 49999 = 65535. The curve is well formed, so its length is the only ground for refusal.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = cmsUInt16Number(i * 65535 / (table.size() - 1));
    cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
    // All three channels share one curve, which is why a single free below is enough.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    rt::write_file(dir / "long-curve.icc", rt::save_profile(profile));
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    const auto loaded = load_icc_profile(dir / "long-curve.icc");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), "unreadable: a tone curve has 50000 entries (at most 40000)");
}

TEST(ColorProfiles, NameComesFromTheEnglishDescriptionElseTheFileName) {
    rt::TempDir dir;
    struct Case {
        std::string file;
        std::string bytes;
        std::string name;
    };
    // English wins even as the second entry and with another country (en-GB). Without English the
    // first entry is taken. A blank or absent description gives the file name with its extension,
    // trimmed of outer spaces: " blank.icc " becomes "blank.icc".
    for (const Case& c :
         {Case{"de-en.icc", rt::srgb_described({{"de", "DE", "Monitor"}, {"en", "GB", "Display"}}), "Display"},
          Case{"de-fr.icc", rt::srgb_described({{"de", "DE", "Monitor"}, {"fr", "FR", "Ecran"}}), "Monitor"},
          Case{" blank.icc ", rt::srgb_described({{"en", "US", "   "}}), "blank.icc"},
          Case{"none.icm", rt::srgb_described({}), "none.icm"}}) {
        SCOPED_TRACE(c.file);
        rt::write_file(dir / c.file, c.bytes);
        const auto loaded = load_icc_profile(dir / c.file);
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(loaded->name, c.name);
    }
}

TEST(ColorProfiles, ListingGoesTwoFoldersDeepAndSkipsWhatIsNoProfile) {
    rt::TempDir dir;
    const std::string srgb = rt::builtin_bytes(BuiltinProfile::Srgb);
    // With a depth of 2, a.icc lies at level 0, b.ICM at 1, c.icc at 2, and d.icc at 3 is left
    // out. The extension matches in either case but must match whole, and ".icc" alone is a name
    // without an extension.
    for (const char* name : {"a.icc", "sub/b.ICM", "sub/sub2/c.icc", "sub/sub2/sub3/d.icc", ".icc", "e.icc2", "f.ic"})
        rt::write_file(dir / name, srgb);
    // The right extension on a truncated profile: the listing has to open each candidate, not just
    // look at its name.
    rt::write_file(dir / "g.icc", srgb.substr(0, 300));
    std::vector<ProfileEntry> found;
    list_icc_profiles(dir.path(), 2, found);
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : found) {
        EXPECT_EQ(entry.name, "sRGB IEC61966-2.1");
        paths.push_back(entry.path);
    }
    // Directory iteration has no fixed order, so the paths are sorted before they are compared.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::filesystem::path>{dir / "a.icc", dir / "sub/b.ICM", dir / "sub/sub2/c.icc"}));
    // The listing appends to the vector it is given. A folder that does not exist adds nothing and
    // keeps the three entries already there.
    list_icc_profiles(dir / "missing", 2, found);
    EXPECT_EQ(found.size(), 3u);
}

// Each built-in carries its name, its colour space and a creation date of its own rather than the moment
// this run made it (every run's JPEG copies are the same bytes; the runs themselves are compared by the
// ingest driver's tests). The profile ID stays unset, so the fixed date leaves no stale checksum behind.
TEST(ColorProfiles, BuiltInsCarryTheirNamesTheirColourSpacesAndAFixedDate) {
    for (const auto which :
         {BuiltinProfile::ProPhotoRgb, BuiltinProfile::AdobeRgb, BuiltinProfile::Srgb, BuiltinProfile::DisplayP3}) {
        SCOPED_TRACE(builtin_profile_name(which));
        const auto bytes = builtin_profile_bytes(which);
        ASSERT_TRUE(bytes);
        // The first dereference unwraps the result and the second the pointer to the bytes it
        // holds.
        const auto parsed = parse_icc_profile(**bytes);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(icc_profile_description(*parsed), std::string(builtin_profile_name(which)));
        EXPECT_EQ(cmsGetColorSpace(parsed->get()), cmsSigRgbData);
        std::tm created{};
        ASSERT_TRUE(cmsGetHeaderCreationDateTime(parsed->get(), &created));
        // std::tm counts years from 1900 and months from 0, so 124 and 0 read as 2024 and 1.
        EXPECT_EQ((std::array{created.tm_year + 1900, created.tm_mon + 1, created.tm_mday, created.tm_hour,
                              created.tm_min, created.tm_sec}),
                  (std::array{2024, 1, 1, 0, 0, 0}));
        EXPECT_EQ((*bytes)->substr(84, 16), std::string(16, '\0'));
    }
}
