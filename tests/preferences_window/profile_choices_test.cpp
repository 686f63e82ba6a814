/*
 * Checks the colour profile list from the folder search to the selected entry, and the copying of
 * a picked file into the settings folder. The list holds four built-in profiles and then the
 * installed ones by name; a chosen file that is not listed is added at the end, so earlier indices
 * stay valid. Real ICC files are written to temporary folders, since names come from the
 * description inside the profile and not from the file name.
 */
#include "preferences_window/profile_choices.h"

#include <gtest/gtest.h>

#include "support/icc_fixture.h"
#include "support/test_support.h"

namespace reelwarden::preferences_window {
namespace {

using testing::srgb_described;

// Creates the parent folders first, so tests can name nested files directly.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    testing::write_file(file, bytes);
}

// sRGB named with a text that need not be ASCII.
std::string srgb_named(const wchar_t* name) {
    // Little CMS copies the text into the profile when the tag is written, so the MLU is freed
    // here by its creator. The profile has to stay open until its bytes are saved.
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(mlu, "en", "US", name);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    std::string bytes = testing::save_profile(profile);
    cmsCloseProfile(profile);
    return bytes;
}

std::vector<std::string> names(const ProfileChoices& choices) {
    std::vector<std::string> result;
    for (const ProfileChoice& choice : choices.choices) result.push_back(choice.name);
    return result;
}

TEST(ProfileChoices, BuiltInsFirstThenInstalledProfilesByNameWithoutCaseDuplicates) {
    testing::TempDir system;
    testing::TempDir own;
    // Two folders below the searched one are still read; the next file lies three below and must
    // not appear.
    write(system.path() / "a/b/deep.icc", srgb_described({{"en", "US", "Zeta"}}));
    write(system.path() / "a/b/c/too-deep.icc", srgb_described({{"en", "US", "Too deep"}}));
    // The extension matches without case, so this file is read, but its name equals a built-in one
    // without case and it is dropped.
    write(system.path() / "srgb.ICM", srgb_described({{"en", "US", "srgb iec61966-2.1"}}));
    write(system.path() / "upper.icc", srgb_named(L"\u00C4rger"));
    // Case is ignored for ASCII letters only, so Ä and ä make two names and both stay in the list.
    write(own.path() / "lower.icc", srgb_named(L"\u00E4rger"));
    write(system.path() / "studio.icc", srgb_described({{"en", "US", "Studio"}}));
    write(own.path() / "studio.icc", srgb_described({{"en", "US", "STUDIO"}}));
    write(own.path() / "notes.txt", "not a profile");

    // Folder order matters, since the first of two equal names is kept. The missing folder adds
    // nothing and does not stop the search.
    const ProfileChoices choices = profile_choices(
        find_profiles({system.path(), own.path(), system.path() / "missing"}), settings::ColorSettings{});
    EXPECT_EQ(names(choices), (std::vector<std::string>{"ProPhoto RGB", "Adobe RGB (1998)", "sRGB IEC61966-2.1",
                                                        "Display P3", "Studio", "Zeta", "\u00C4rger", "\u00E4rger"}));
    EXPECT_EQ(choices.choices[4].path, system.path() / "studio.icc");  // the installed one wins
    EXPECT_EQ(choices.selected, 0);
}

TEST(ProfileChoices, TheSettingsChoiceIsSelected) {
    testing::TempDir folder;
    write(folder.path() / "studio.icc", srgb_described({{"en", "US", "Studio"}}));
    const auto found = find_profiles({folder.path()});
    struct Case {
        settings::ColorSettings color;
        int selected;
        std::size_t count;
    };
    // Four built-ins and Studio make 5 choices. A built-in name must match exactly, so the
    // lower-case one falls back to index 0. The path with "./" still finds Studio at index 4, and
    // a path not in the list is appended as a sixth choice, index 5.
    settings::ColorSettings adobe;
    adobe.default_profile = "Adobe RGB (1998)";
    settings::ColorSettings unknown;
    unknown.default_profile = "adobe rgb (1998)";
    settings::ColorSettings listed;
    listed.default_profile = "Studio";
    listed.default_profile_path = folder.path() / "./studio.icc";
    settings::ColorSettings elsewhere;
    elsewhere.default_profile = "Gone";
    elsewhere.default_profile_path = "/nowhere/gone.icc";
    for (const Case& c : {Case{adobe, 1, 5}, Case{unknown, 0, 5}, Case{listed, 4, 5}, Case{elsewhere, 5, 6}}) {
        SCOPED_TRACE(c.color.default_profile);
        const ProfileChoices choices = profile_choices(found, c.color);
        EXPECT_EQ(choices.selected, c.selected);
        EXPECT_EQ(choices.choices.size(), c.count);
    }
    EXPECT_EQ(profile_choices(found, elsewhere).choices.back(),
              (ProfileChoice{"Gone", std::filesystem::path("/nowhere/gone.icc")}));
    // Six choices have the indices 0 to 5, so 6 is the first one past the end; it and -1 give no
    // choice.
    EXPECT_FALSE(choice_at(profile_choices(found, elsewhere).choices, 6));
    EXPECT_FALSE(choice_at(profile_choices(found, elsewhere).choices, -1));
}

TEST(ProfileChoices, OtherCopiesUnderAFreeNameAndReusesAnIdenticalCopy) {
    testing::TempDir picked;
    testing::TempDir settings;
    const auto folder = settings.path() / "profiles";
    const std::string studio = srgb_described({{"en", "US", "Studio"}});
    write(picked.path() / "studio.icc", studio);

    const auto first = copy_profile_into(folder, picked.path() / "studio.icc");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, (CopiedProfile{"Studio", folder / "studio.icc"}));
    EXPECT_EQ(testing::read_file(folder / "studio.icc"), studio);
    // No temporary file is left beside the finished copy.
    EXPECT_FALSE(std::filesystem::exists(folder / "studio.icc.tmp"));

    // The bytes equal those already in the folder, so the existing copy is returned and no "studio
    // (2).icc" appears.
    const auto again = copy_profile_into(folder, picked.path() / "studio.icc");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path, folder / "studio.icc");

    const std::string other = srgb_described({{"en", "US", "Other studio"}});
    write(picked.path() / "b/studio.icc", other);
    const auto second = copy_profile_into(folder, picked.path() / "b/studio.icc");
    ASSERT_TRUE(second);
    // Same file name but other bytes: the copy takes the next free name, because settings may
    // still point to the first file.
    EXPECT_EQ(second->path, folder / "studio (2).icc");
    EXPECT_EQ(testing::read_file(folder / "studio.icc"), studio);
    EXPECT_EQ(testing::read_file(folder / "studio (2).icc"), other);

    // Picking a file that is already in the folder returns it as it is, without a third copy.
    const auto own = copy_profile_into(folder, folder / "studio (2).icc");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->path, folder / "studio (2).icc");
}

TEST(ProfileChoices, OtherRefusesWhatCannotBeUsed) {
    testing::TempDir picked;
    testing::TempDir settings;
    write(picked.path() / "cmyk.icc", testing::cmyk_profile_of_one_colour({50, 0, 0}));
    const auto cmyk = copy_profile_into(settings.path() / "profiles", picked.path() / "cmyk.icc");
    ASSERT_FALSE(cmyk);
    EXPECT_EQ(cmyk.error(), "not an RGB profile");
    // The profile is checked before anything is created, so a refused file leaves no empty folder
    // behind.
    EXPECT_FALSE(std::filesystem::exists(settings.path() / "profiles"));
    write(picked.path() / "studio.icc", srgb_described({{"en", "US", "Studio"}}));
    EXPECT_EQ(copy_profile_into(std::nullopt, picked.path() / "studio.icc").error(), "no settings folder");
}

TEST(ProfileChoices, APickedFileIsSelectedOrAppended) {
    ProfileChoices choices = profile_choices({{"Studio", "/p/studio.icc"}}, settings::ColorSettings{});
    // The doubled slash does not make another path: the entry after the four built-ins, index 4,
    // is selected and nothing is appended.
    EXPECT_EQ(with_profile_file(choices, "Studio", "/p//studio.icc").selected, 4);
    const auto appended = with_profile_file(choices, "New", "/p/new.icc");
    EXPECT_EQ(appended.selected, 5);
    EXPECT_EQ(appended.choices.back().name, "New");
}

}  // namespace
}  // namespace reelwarden::preferences_window
