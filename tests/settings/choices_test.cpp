/*
 * Pins the position of each setting value in the choice tables, so that a reordered table fails
 * here before a window shows the wrong value. The one test hands each table to expect_indices
 * together with the value and index pairs it must hold. Indices start at 0 and run without gaps in
 * each list.
 */
#include "settings/choices.h"

#include <gtest/gtest.h>

#include "support/index_table_cases.h"

namespace reelwarden::settings {
namespace {

using testing::expect_indices;

// The windows show and read these very indices.
TEST(SettingsChoices, EachValueHasItsIndexBothWays) {
    using VDC = VolumeDoubleClick;
    expect_indices("startup", startup_action_choices,
                   {{StartupAction::Nothing, 0},
                    {StartupAction::OpenFolder, 1},
                    {StartupAction::Ingest, 2},
                    {StartupAction::RestoreSession, 3}});
    expect_indices("mount", mount_action_choices, {{MountAction::Nothing, 0}, {MountAction::Ingest, 1}});
    // The order of a table is part of its contract, because the index is what ties a row in a
    // window to a value. With Light and Dark swapped in the table, row 1 would mean Dark and this
    // check would fail.
    expect_indices("appearance", appearance_choices,
                   {{Appearance::System, 0}, {Appearance::Light, 1}, {Appearance::Dark, 2}});
    expect_indices("volume double-click", volume_double_click_choices,
                   {{VDC::FileManager, 0}, {VDC::ContactSheet, 1}, {VDC::Source, 2}});
    expect_indices("extension case", extension_case_choices,
                   {{ExtensionCase::Keep, 0}, {ExtensionCase::Lower, 1}, {ExtensionCase::Upper, 2}});
    expect_indices("log format", log_format_choices, {{LogFormat::AscMhl, 0}, {LogFormat::Csv, 1}});
    expect_indices("verification", verification_choices,
                   {{Verification::Transfer, 0}, {Verification::Source, 1}, {Verification::SourceAndDestination, 2}});
    expect_indices("photo filter", photo_filter_choices,
                   {{PhotoFilter::Both, 0}, {PhotoFilter::Raw, 1}, {PhotoFilter::Jpeg, 2}});
    expect_indices("locked filter", locked_filter_choices,
                   {{LockedFilter::Both, 0}, {LockedFilter::Locked, 1}, {LockedFilter::Unlocked, 2}});
    expect_indices("open mode", open_mode_choices, {{OpenMode::AfterIngest, 0}, {OpenMode::DontOpen, 1}});
    expect_indices("folder structure", folder_structure_choices,
                   {{FolderStructure::Flatten, 0}, {FolderStructure::KeepCameraFolders, 1}});
}

}  // namespace
}  // namespace reelwarden::settings
