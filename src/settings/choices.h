#pragma once
// The order in which the windows offer the settings' choices: one table per enum gives a choice's index for
// a value and the value at an index, so the two directions cannot disagree.
#include <optional>

#include "base/index_table.h"
#include "settings/ingest.h"
#include "settings/preferences.h"
#include "settings/sections.h"
#include "settings/templates.h"

namespace reelwarden::settings {

inline constexpr base::IndexTable startup_action_choices{StartupAction::Nothing, StartupAction::OpenFolder,
                                                         StartupAction::Ingest, StartupAction::RestoreSession};
inline constexpr base::IndexTable mount_action_choices{MountAction::Nothing, MountAction::Ingest};
inline constexpr base::IndexTable appearance_choices{Appearance::System, Appearance::Light, Appearance::Dark};
inline constexpr base::IndexTable volume_double_click_choices{
    VolumeDoubleClick::FileManager, VolumeDoubleClick::ContactSheet, VolumeDoubleClick::Source};
inline constexpr base::IndexTable extension_case_choices{ExtensionCase::Keep, ExtensionCase::Lower,
                                                         ExtensionCase::Upper};
inline constexpr base::IndexTable log_format_choices{LogFormat::AscMhl, LogFormat::Csv};
inline constexpr base::IndexTable verification_choices{Verification::Transfer, Verification::Source,
                                                       Verification::SourceAndDestination};
// Both first: the Ingest window offers the two together before either alone.
inline constexpr base::IndexTable photo_filter_choices{PhotoFilter::Both, PhotoFilter::Raw, PhotoFilter::Jpeg};
inline constexpr base::IndexTable locked_filter_choices{LockedFilter::Both, LockedFilter::Locked,
                                                        LockedFilter::Unlocked};
inline constexpr base::IndexTable open_mode_choices{OpenMode::AfterIngest, OpenMode::DontOpen};
inline constexpr base::IndexTable folder_structure_choices{FolderStructure::Flatten,
                                                           FolderStructure::KeepCameraFolders};

}  // namespace reelwarden::settings
