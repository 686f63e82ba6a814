/*
 * Loads and saves the settings file while keeping what the user had when it cannot be read. A
 * corrupt file is moved aside or copied, and defaults take its place. Where neither works, or
 * reading itself fails, the path goes into a process-wide set that save consults before it writes.
 * Loading the same path again clears its mark, so the protection depends on loading before saving.
 */
#include <cerrno>
#include <fmt/format.h>
#include <mutex>
#include <set>

#include "base/logging.h"
#include "base/text.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"
#include "base/utf8_path.h"
#include "settings/import.h"
#include "settings/settings.h"

namespace reelwarden::settings {
namespace {
namespace fs = std::filesystem;

// Settings files this run could not read: saving over them would destroy what the user still has.
class KeptFiles {
public:
    void keep(const fs::path& file) {
        std::lock_guard lock(mutex_);
        files_.insert(key(file));
    }
    void release(const fs::path& file) {
        std::lock_guard lock(mutex_);
        files_.erase(key(file));
    }
    bool kept(const fs::path& file) const {
        std::lock_guard lock(mutex_);
        return files_.contains(key(file));
    }

private:
    // The absolute form lets a relative and a full spelling of one file meet in the same entry.
    static std::string key(const fs::path& file) { return base::utf8_path(platform::absolute_path(file)); }
    mutable std::mutex mutex_;
    std::set<std::string> files_;
};

// One set for the whole process, built on first use, so a save from any Settings value sees the
// marks that a load left.
KeptFiles& kept_files() {
    static KeptFiles files;
    return files;
}

std::string shown(const fs::path& path) { return base::text::to_display(base::utf8_path(path)); }

void keep_for_this_run(const fs::path& file) {
    kept_files().keep(file);
    base::logging::get("reelwarden::settings")->warn("settings will not be saved to {} during this run", shown(file));
}

// Moves the corrupt file aside; where it cannot be moved, a copy of its bytes (when they were read) has to
// do. Neither ever replaces an earlier backup. Where the file went, or none when it stays where it is.
std::optional<fs::path> back_up_corrupt(const fs::path& file, std::optional<std::string_view> bytes,
                                        const std::string& reason) {
    const auto log = base::logging::get("reelwarden::settings");
    // Through the platform layer, as every path the user names: Windows' own resolution changes some names.
    const auto moved = platform::move_to_backup_name(file);
    if (moved) {
        log->warn("corrupt settings {}: {}; moved to {}", shown(file), reason, shown(*moved));
        return *moved;
    }
    log->warn("corrupt settings {}: {}", shown(file), reason);
    // Without bytes there is nothing to copy, so the file stays in place and must be marked
    // against saving.
    if (!bytes) {
        log->warn("cannot back up corrupt settings: {}", moved.error());
        keep_for_this_run(file);
        return std::nullopt;
    }
    auto copied = platform::write_to_backup_name(file, *bytes);
    // The original is still in place but is not marked: its content now lives in the copy, so a
    // later save may replace it.
    if (copied) {
        log->warn("cannot move the corrupt settings aside ({}); copied them to {}", moved.error(), shown(*copied));
        return *copied;
    }
    log->warn("cannot back up corrupt settings: {}; copying failed too: {}", moved.error(), copied.error());
    keep_for_this_run(file);
    return std::nullopt;
}

}  // namespace

Settings Settings::load(const fs::path& file) { return load_with_reset(file).settings; }

LoadedSettings Settings::load_with_reset(const fs::path& file) {
    const auto log = base::logging::get("reelwarden::settings");
    // Every load starts afresh, so a file repaired since the last attempt can be saved again; the
    // failure paths below set the mark anew where needed.
    kept_files().release(file);
    // A file no settings file comes near in size is not read whole into memory at every start.
    auto bytes = platform::read_whole_file(file, largest_settings_file);
    if (!bytes) {
        // A missing file is an ordinary first start: defaults, with no reset to report.
        if (bytes.error() == ENOENT) return {};
        if (bytes.error() == EFBIG) {
            std::string reason = too_large_for_settings_text();
            auto kept_as = back_up_corrupt(file, std::nullopt, reason);
            return {Settings{}, SettingsReset{file, std::move(reason), std::move(kept_as)}};
        }
        // Other errors, such as denied access, say nothing about the content, so the file is not
        // moved, only marked.
        const std::string reason = platform::read_failure_text(bytes.error());
        log->warn("cannot read {}: {}; using defaults", shown(file), reason);
        keep_for_this_run(file);
        return {Settings{}, SettingsReset{file, reason, std::nullopt}};
    }
    auto settings = base::text::is_valid_utf8(*bytes) ? Settings::from_json(*bytes)
                                                      : std::unexpected<std::string>("the file is not valid UTF-8");
    if (!settings) {
        // The backup comes first because it logs the error text, which the next line moves away.
        auto kept_as = back_up_corrupt(file, *bytes, settings.error());
        return {Settings{}, SettingsReset{file, std::move(settings.error()), std::move(kept_as)}};
    }
    settings->ingest.fold_legacy();
    return {std::move(*settings), std::nullopt};
}

std::string reset_notice(const SettingsReset& reset) {
    // With no backup path the notice must say instead that the file was left alone.
    if (reset.kept_as)
        return fmt::format(
            "The settings could not be read ({}) and were reset to the defaults. The old file was "
            "kept as {}.",
            base::text::to_display(reset.reason), shown(*reset.kept_as));
    return fmt::format("The settings could not be read ({}). This run uses the defaults and leaves {} as it is.",
                       base::text::to_display(reset.reason), shown(reset.file));
}

std::expected<void, std::string> Settings::save(const fs::path& file) const {
    // Tested before anything is created, so a refused save leaves no new folders behind.
    if (kept_files().kept(file))
        return std::unexpected(std::string("the file could not be read at start-up and is kept as it is"));
    if (file.has_parent_path()) {
        if (auto created = platform::create_folders(file.parent_path()); !created)
            return std::unexpected(created.error().text);
    }
    // The whole text is made before the file is touched; if it cannot be encoded, the old file
    // stays as it was.
    auto text = to_json();
    if (!text) return std::unexpected(std::move(text.error()));
    return platform::replace_file_durably(file, *text);
}

void Settings::save_or_log(const std::optional<fs::path>& file, const SaveFailureLog& log) const {
    // Having no path is not a failure: nothing is saved and nothing is logged.
    if (!file) return;
    const auto saved = save(*file);
    if (saved) return;
    const auto logger = base::logging::get(log.target);
    if (log.names_file)
        logger->error("cannot save settings to {}: {}", shown(*file), saved.error());
    else
        logger->error("cannot save settings: {}", saved.error());
}

}  // namespace reelwarden::settings
