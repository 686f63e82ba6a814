/*
 * Builds the Ingest controller and ties it to the rest of the program: the upload queue, the
 * appearance, the start-up slot and the watch for mounted volumes. A failed build returns its
 * error before any of these is touched. Cloud staging is cleaned before the jobs receive the
 * queue, and the caller gets the controller together with the watch handle.
 */
#include "ui/ingest/ingest_program.h"

#include "cloud/staging_cleaner.h"
#include "volumes/volumes.h"

namespace reelwarden::ui::ingest {

std::expected<IngestProgram, std::string> start_ingest_program(std::shared_ptr<settings::Settings> settings,
                                                               std::optional<std::filesystem::path> settings_path,
                                                               std::shared_ptr<exiftool::ExifToolCell> exiftool,
                                                               std::shared_ptr<cloud::UploadQueue> uploads,
                                                               shell::AppearanceTargets& appearance,
                                                               shell::StartupActions& startup) {
    auto built = ingest_ui::build(settings, std::move(settings_path), std::move(exiftool));
    if (!built) return std::unexpected(built.error());
    std::shared_ptr<IngestUi> ui = *built;
    // What finished uploads left behind; nothing is being prepared yet.
    if (const auto staging = ui->jobs().staging_root(); staging && uploads)
        cloud::clean_cloud_staging(*staging, *uploads, {});
    // Moves the queue away, so it must follow the cleaning above, which reads it. Without a queue
    // both steps are skipped.
    if (uploads) ui->jobs().set_upload_queue(std::move(uploads));
    appearance.add(ui->ingest_host().global<StylePalette>());
    appearance.add(ui->dialog_host().global<StylePalette>());
    appearance.add(ui->transfer_host().global<StylePalette>());
    startup.show_ingest = [ui] { ui->open(); };
    // The callbacks share ownership of the controller and the settings, so neither can go while a
    // callback is still held.
    auto watch = mount_watch::start(
        [settings](const volumes::Volume& volume) { return volumes::is_source_card(settings->preferences, volume); },
        [ui](std::filesystem::path root) { ingest_ui::on_card_mounted(*ui, std::move(root)); },
        [ui](const std::vector<volumes::Volume>& listed) { ui->transfer().follow_volumes(listed); });
    return IngestProgram{.ui = std::move(ui), .mount_watch = std::move(watch)};
}

}  // namespace reelwarden::ui::ingest
