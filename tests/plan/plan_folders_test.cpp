/*
 * Checks which destination folder each scanned file is planned into, and the two inputs that
 * decide it: the local time a file is filed under and the values its folder template can draw on.
 * The folder tests fill a PlanRequest, hand over in-memory source files and compare the whole
 * result, either a list of folders in file order or a single error. The time test ends by feeding
 * two of its files through the folder planning, to show that a shared time means a shared folder.
 */
#include <gtest/gtest.h>

#include "plan/plan.h"
#include "support/plan_fixture.h"

namespace reelwarden::plan {
namespace {

using pathtpl::PathTemplateError;
using testing::at;
using testing::source_file;

// Starts from the default photos template and changes just the two switches, so the folder text
// stays the default one. The cases below that expect "2024/03 March/Alpha" depend on that default.
settings::MediaTemplate photos_template(bool into_folder, settings::FolderStructure structure) {
    settings::MediaTemplate tpl = settings::MediaTemplates{}.photos;
    tpl.into_folder = into_folder;
    tpl.structure = structure;
    return tpl;
}

TEST(PlanDestinationFolders, TemplateAndCameraFolders) {
    testing::UtcZone utc;
    const base::FileTime march_7 = at(2024, 3, 7, 10, 0, 0);
    struct Case {
        // Label for the trace, so a failing row can be told from the others.
        const char* what;
        settings::MediaTemplate tpl;
        std::string camera_folder;
        std::filesystem::path folder;
    };
    // The two switches act independently: the template's folders come first, the camera's folders
    // go below them, and with neither the file lands in the root itself.
    const Case cases[] = {
        {"template, flattened", photos_template(true, settings::FolderStructure::Flatten), "DCIM/100CANON",
         "/dest/2024/03 March/Alpha"},
        {"no template, flattened", photos_template(false, settings::FolderStructure::Flatten), "DCIM/100CANON",
         "/dest"},
        {"no template, camera folders", photos_template(false, settings::FolderStructure::KeepCameraFolders),
         "DCIM/100CANON", "/dest/DCIM/100CANON"},
        {"template, then camera folders", photos_template(true, settings::FolderStructure::KeepCameraFolders),
         "DCIM/100CANON", "/dest/2024/03 March/Alpha/DCIM/100CANON"},
        {"doubled and trailing separators", photos_template(false, settings::FolderStructure::KeepCameraFolders),
         "DCIM//100CANON/", "/dest/DCIM/100CANON"},
        {"a file at the source root", photos_template(false, settings::FolderStructure::KeepCameraFolders), "",
         "/dest"},
#ifdef _WIN32
        {"camera folders named as devices get the name rule's _",
         photos_template(false, settings::FolderStructure::KeepCameraFolders), "CON/aux.d/COM\u00B9/con /CONSOLE",
         u8"/dest/CON_/aux_.d/COM\u00B9_/con _/CONSOLE"},
#else
        {"camera folders named as Windows devices stay on Linux",
         photos_template(false, settings::FolderStructure::KeepCameraFolders), "CON/COM\u00B9", "/dest/CON/COM\u00B9"},
#endif
#ifndef _WIN32  // Windows names hold no ':' (there "A:B" would name a drive)
        {"camera folder names are not sanitised", photos_template(false, settings::FolderStructure::KeepCameraFolders),
         "A:B/ x.", "/dest/A:B/ x."},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlanRequest request;
        request.primary_root = "/dest";
        request.project = "Alpha";
        request.photos = c.tpl;
        const auto folders = plan_destination_folders(
            {source_file("/card", c.camera_folder, "IMG_0001.CR2", 1, march_7)}, {}, request);
        ASSERT_TRUE(folders.has_value());
        // The list holds one folder per file, so a single source must give exactly one entry.
        EXPECT_EQ(*folders, std::vector<std::filesystem::path>{c.folder});
    }
}

TEST(PlanDestinationFolders, FirstTemplateFailureInFileOrder) {
    PlanRequest request;
    request.primary_root = "/dest";
    // The ".." is refused even behind a field. The audio template below is bad as well, but its
    // file comes later in the list.
    request.video.folder = "{project}/..";
    request.audio.folder = "{nope}";
    const std::vector<ScannedFile> files{source_file("/card", "", "A.JPG", 1, 0),
                                         source_file("/card", "", "C1.MP4", 1, 0),
                                         source_file("/card", "", "Z1.WAV", 1, 0)};
    // The photo before the clip has a usable template, yet the result is the error alone, with no
    // partial list.
    EXPECT_EQ(plan_destination_folders(files, {}, request),
              std::unexpected(PathTemplateError{PathTemplateError::Kind::DotDotInFolder, ""}));
}

TEST(PlanDestinationFolders, CameraFoldersNeverLeaveTheDestination) {
    PlanRequest request;
    request.primary_root = "/dest";
    request.photos = photos_template(false, settings::FolderStructure::KeepCameraFolders);
    // Each named with the folder it would have made.
    for (const auto& [camera_folder, folder] :
         {std::pair<std::string, std::string>{"..", ".."}, {"DCIM/../..", ".."}, {"./x", "."}}) {
        SCOPED_TRACE(camera_folder);
        // The error names one offending part, not the whole path: "DCIM/../.." reports ".." and
        // "./x" reports ".". A lone "." is refused under the same kind, though it would not climb
        // out of the root.
        EXPECT_EQ(plan_destination_folders({source_file("/card", camera_folder, "A.JPG", 1, 0)}, {}, request),
                  std::unexpected(PathTemplateError{PathTemplateError::Kind::DotDotInFolder, folder, "folder",
                                                    camera_folder, "A.JPG"}));
    }
}

TEST(PlanLocalTimes, ClipsShareTheirEarliestTime) {
    testing::UtcZone utc;
    std::vector<ScannedFile> files{
        source_file("/card", "DCIM/100", "IMG_0001.CR2", 1, at(2024, 3, 31, 23, 59, 0)),
        source_file("/card", "DCIM/100", "img_0001.JPG", 1, at(2024, 4, 1, 0, 1, 0)),
        source_file("/card", "DCIM/101", "IMG_0001.JPG", 1, at(2024, 4, 1, 0, 2, 0)),
        source_file("/card", "CLIP", "C0001.MP4", 1, at(2024, 4, 2, 9, 0, 0)),
        source_file("/card", "CLIP", "C0001M01.XML", 1, at(2024, 4, 2, 9, 30, 0)),
        source_file("/card", "", "captured.JPG", 1, at(2024, 4, 2, 9, 0, 0)),
    };
    // The names C0001 and C0001M01 differ, so it is the common key that ties these two together.
    files[3].name_key = files[4].name_key = "C0001";
    // The override wins over the modified times of 9:00 and 9:30, so both files get 8:00.
    files[3].modified_override = files[4].modified_override = at(2024, 4, 2, 8, 0, 0);
    const PathTimes captured{{files[5].path, platform::LocalDateTime{2020, 1, 2, 3, 4, 5, 0}}};
    const std::vector<platform::LocalDateTime> times = plan_local_times(files, captured);
    EXPECT_EQ(times[0], (platform::LocalDateTime{2024, 3, 31, 23, 59, 0, 0}));
    // Same folder and same name apart from case and extension: the JPEG's own 00:01 on 1 April
    // gives way to the raw file's 23:59 on 31 March.
    EXPECT_EQ(times[1], times[0]);
    // The same name in another camera folder is a different clip and keeps its own time.
    EXPECT_EQ(times[2], (platform::LocalDateTime{2024, 4, 1, 0, 2, 0, 0}));
    EXPECT_EQ(times[3], (platform::LocalDateTime{2024, 4, 2, 8, 0, 0, 0}));
    EXPECT_EQ(times[4], times[3]);
    // The captured time, looked up by path, replaces the modified time of 2024.
    EXPECT_EQ(times[5], (platform::LocalDateTime{2020, 1, 2, 3, 4, 5, 0}));

    // So the raw photo and its JPEG land in one month's folder.
    PlanRequest request;
    request.primary_root = "/dest";
    request.photos.folder = "{monthname}";
    const auto folders = plan_destination_folders({files[0], files[1]}, {}, request);
    // With its own time the JPEG would go to "/dest/April". The folder is listed twice because
    // equal folders are not merged.
    EXPECT_EQ(folders, (std::vector<std::filesystem::path>{"/dest/March", "/dest/March"}));
}

TEST(TemplateContextForFile, TakesTheFilesValues) {
    PlanRequest request;
    request.project = "Alpha";
    request.source_name = "CARD_A";
    const ScannedFile file = source_file("/card", "DCIM/100MSDCF", "_DSC8983.ARW", 1, 0);
    // Differs from the file's modified time of 0, so the comparison shows that the context uses
    // the time passed in.
    const platform::LocalDateTime when{2024, 3, 7, 9, 0, 0, 0};
    pathtpl::TemplateContext context = template_context_for_file(request, file, when);
    EXPECT_EQ(context.model, "");
    // The doubled separator is deliberate: paths compare part by part, so this key still finds the
    // file.
    request.camera_models = std::map<std::filesystem::path, std::string>{
        {"/card/DCIM//100MSDCF/_DSC8983.ARW", "ILCE-7M3"}};
    context = template_context_for_file(request, file, when);
    pathtpl::TemplateContext expected(when, "Alpha", "DCIM/100MSDCF");
    // The name comes without its extension and the extension without its dot, both in their
    // original case.
    expected.filename = "_DSC8983";
    expected.ext = "ARW";
    expected.source = "CARD_A";
    expected.model = "ILCE-7M3";
    EXPECT_EQ(context, expected);
}

}  // namespace
}  // namespace reelwarden::plan
