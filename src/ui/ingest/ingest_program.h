#pragma once
// What start-up does with the Ingest controller: build it, hand it the upload queue, clean the staging
// folder, include its windows in the appearance, fill the start-up Ingest slot and watch for cards mounted
// while the program runs (the main window's "Ingest…" is connected by the program).
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ui/ingest/ingest_ui.h"
#include "ui/mount_watch.h"
#include "ui/shell/appearance.h"
#include "ui/shell/startup_actions.h"

namespace reelwarden::ui::ingest {

struct IngestProgram {
    std::shared_ptr<IngestUi> ui;
    mount_watch::Handle mount_watch;
};

std::expected<IngestProgram, std::string> start_ingest_program(std::shared_ptr<settings::Settings> settings,
                                                               std::optional<std::filesystem::path> settings_path,
                                                               std::shared_ptr<exiftool::ExifToolCell> exiftool,
                                                               std::shared_ptr<cloud::UploadQueue> uploads,
                                                               shell::AppearanceTargets& appearance,
                                                               shell::StartupActions& startup);

}  // namespace reelwarden::ui::ingest
