/*
 * Checks the helpers a plan is built with: splitting file names, choosing a template by media
 * type, telling whether a file still needs copying, and choosing the key for its name. The
 * transfer cases fill the plan's lists by hand with entries that carry nothing but the
 * already_there flag. The same index in the primary and the backup list stands for the same file.
 */
#include "plan/plan.h"

#include <gtest/gtest.h>

namespace reelwarden::plan {
namespace {

TEST(SplitFileName, StemAndExtension) {
    struct Case {
        std::string_view name;
        FileNameParts parts;
    };
    // The split falls at the last dot, which goes to neither part. A leading dot starts no
    // extension, so ".profile" is all stem, while ".a.b" splits at its second dot.
    const Case cases[] = {
        {"IMG_0001.CR2", {"IMG_0001", "CR2"}},
        {"archive.tar.gz", {"archive.tar", "gz"}},
        {".profile", {".profile", ""}},
        {"README", {"README", ""}},
        {"..", {"..", ""}},
        {"name.", {"name", ""}},
        {".a.b", {".a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_file_name(c.name), c.parts);
    }
}

TEST(TemplateOfType, PhotosShareOneTemplate) {
    PlanRequest request;
    request.photos.name = "photos";
    request.video.name = "video";
    request.audio.name = "audio";
    EXPECT_EQ(request.template_of(base::media_type_of(base::MediaKind::Raw)).name, "photos");
    EXPECT_EQ(request.template_of(base::media_type_of(base::MediaKind::Jpeg)).name, "photos");
    EXPECT_EQ(request.template_of(base::media_type_of(base::MediaKind::Video)).name, "video");
    EXPECT_EQ(request.template_of(base::media_type_of(base::MediaKind::Audio)).name, "audio");
}

PlannedFile entry(bool already_there) {
    PlannedFile file;
    file.already_there = already_there;
    return file;
}

TEST(TransferPlan, WithoutBackupOnlyThePrimaryDecides) {
    TransferPlan plan;
    plan.primary = {entry(true), entry(false)};
    EXPECT_EQ(plan.destination_lists().size(), 1u);
    EXPECT_FALSE(plan.needs_copy(0));
    EXPECT_TRUE(plan.needs_copy(1));
}

TEST(TransferPlan, NeedsCopyWhileAnyDestinationLacksTheFile) {
    TransferPlan plan;
    plan.primary = {entry(true), entry(true), entry(false)};
    plan.backup = {entry(false), entry(true), entry(false)};
    ASSERT_EQ(plan.destination_lists().size(), 2u);
    // Compares addresses, not contents: the second list has to be plan.backup's own storage and
    // not a copy.
    EXPECT_EQ(plan.destination_lists()[1].data(), plan.backup.data());
    EXPECT_TRUE(plan.needs_copy(0));
    EXPECT_FALSE(plan.needs_copy(1));
    EXPECT_TRUE(plan.needs_copy(2));
}

TEST(NamingKey, ClipKeyBeforeStem) {
    ScannedFile file;
    file.stem = "C0001M01";
    EXPECT_EQ(naming_key(file), "C0001M01");
    // The stem is still set here, so a filled name_key must win over it.
    file.name_key = "C0001";
    EXPECT_EQ(naming_key(file), "C0001");
}

}  // namespace
}  // namespace reelwarden::plan
