#pragma once
// What the cloud-backup panel shows for one snapshot of the upload queue: the chip's notice, the
// status card, the tab titles, the selected tab's rows and the buttons' states.
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/index_table.h"
#include "cloud/upload_queue.h"
#include "settings/cloud_account.h"
#include "ui/tone_enum.h"
#include "ui/uploads/upload_row.h"

namespace reelwarden::ui::uploads {

// What the status card, and the chip's notice, say of the uploads as a whole.
enum class UploadsStatus { Uploading, Uploaded, Paused, Failed, Nothing };
// Its tone: paused (or waiting) warns, nothing to upload is idle.
tone_enum::Tone tone_of(UploadsStatus status);

// The panel's tabs, each a list of its own.
enum class UploadsTab { Remaining, Failed, Uploaded };
// The panel's `selected_tab`: 0 Remaining, 1 Failed, 2 Uploaded.
inline constexpr base::IndexTable uploads_tab_indices{UploadsTab::Remaining, UploadsTab::Failed, UploadsTab::Uploaded};

struct UploadsPanelView {
    bool notice_visible = false;
    UploadsStatus notice_state = UploadsStatus::Uploading;
    QString notice_title;
    QString notice_detail;
    QString destination_text;
    UploadsStatus status_kind = UploadsStatus::Nothing;
    QString status_title;
    QString status_value_text;
    QString status_detail;
    QString stats_text;
    QString stats_aside_text;
    double progress = 1.0;
    bool show_progress = false;
    std::array<QString, 3> counters;
    QString empty_list_text;
    bool can_retry = false;
    bool can_cancel_all = false;
    bool can_pause = false;
    bool paused = false;
    std::vector<UploadRow> rows;
};

// The bytes moved so far: finished sizes plus the queued jobs' done bytes (what the speed is measured on).
std::uint64_t bytes_moved(const cloud::QueueSnapshot& snapshot);

// `rate` is bytes per second, present only while a job runs and the speed is usable. `selected_tab` none: a tab
// the panel does not have, which lists what Remaining lists.
UploadsPanelView uploads_panel_view(const cloud::QueueSnapshot& snapshot,
                                    const std::vector<settings::CloudAccount>& accounts,
                                    std::optional<UploadsTab> selected_tab, std::optional<double> rate);

// A queued job's row of the Remaining and Failed tabs.
UploadRow upload_status_text(const cloud::JobRow& job, bool paused, bool paused_or_held,
                             const std::vector<settings::CloudAccount>& accounts);

// "less than a minute left", "about {} min left", "about {} h left" or "about {} h {} min left".
std::string estimate_text(double seconds);

// Which account the queue's jobs and finished uploads belong to.
std::string destination_text(const cloud::QueueSnapshot& snapshot, const std::vector<settings::CloudAccount>& accounts);

// "%H:%M" in local time.
std::string local_clock_text(std::chrono::system_clock::time_point time);

}  // namespace reelwarden::ui::uploads
