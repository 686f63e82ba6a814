#pragma once
// Starting an ingest (the refusals, the plan in the background, the hand-over to the transfer window),
// the header's jobs line, the uploads queued after a transfer, the cloud transfer logs and Try again.
#include <QTimer>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cloud/cloud_transfer_log.h"
#include "cloud/pending_log_file.h"
#include "cloud/upload_queue.h"
#include "cloud/uploads_to_prepare.h"
#include "ingest/prepare_ingest.h"
#include "transfer/transfer_events.h"
#include "transfer/transfer_request.h"
#include "ui/bg.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestOptions;
class IngestSourceCard;
class IngestTimeShift;
class IngestUi;
class IngestWindowState;
struct SourceScan;

// A batch's uploads as a request names them: its batch and log fields, no accounts nor copies yet.
cloud::UploadsToPrepare uploads_of_request(const reelwarden::transfer::TransferRequest& request);

class IngestJobs {
public:
    IngestJobs(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations, IngestOptions& options,
               IngestTimeShift& time_shift);
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    void set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue);
    void start_ingest();
    // The refusals of a press of Start, judged in the background: the choice, and why it must not start.
    using StartCheck = bg::Outcome<std::pair<reelwarden::ingest::IngestChoice, std::optional<std::string>>>;
    void on_start_checked(std::uint64_t check, StartCheck result);
    // A destination's drive has stopped answering: a press of Start still being judged is refused in its words
    // at once, its check left to end when it may.
    void on_destination_unanswered();
    using PlanOutcome = bg::Outcome<std::expected<reelwarden::ingest::PreparedIngest, std::string>>;
    void on_ingest_plan(std::uint64_t batch, PlanOutcome result);
    // The batches a preparation of which is under way (its plan, or the uploads from its Primary).
    std::set<std::uint64_t> batches_in_preparation() const;
    // The window's capture read of its source ended (or the source changed): a preparation waiting for it goes on.
    void on_window_captures_done();
    // ExifTool's start ended: a preparation waiting for it goes on, once the window's capture read is in.
    void on_exiftool_settled();
    bool waiting_for_window_captures() const { return waiting_.has_value(); }

    void update_status_line();
    void retry_uploads();
    // Queues the uploads from the Primary of a transfer that ended, once their files are looked at in the
    // background; until then they are kept in uploads-to-prepare.json, which the next start takes up.
    void on_upload_later(const reelwarden::transfer::TransferRequest& request,
                         const reelwarden::transfer::TransferSummary& summary);
    // Follows the account's jobs of the batch (only its batch and log fields are read) to their cloud transfer
    // log.
    void watch_cloud_uploads(const cloud::UploadsToPrepare& batch, const std::string& account,
                             std::vector<cloud::Job> jobs);
    void on_cloud_log_timer();
    // Prepares the ingest last handed to the transfer window once more; its failure shows there.
    void try_again();
    const std::vector<cloud::PendingCloudLog>& pending_cloud_logs() const { return pending_cloud_logs_; }
    // The "cloud-staging" folder of the config folder; none without one.
    std::optional<std::filesystem::path> staging_root() const;
    // "cloud-logs.json" in the config folder, where the pending logs outlive a quit; none without one.
    std::optional<std::filesystem::path> pending_logs_file() const;
    // "uploads-to-prepare.json" there, where the uploads not yet queued outlive a quit; none without one.
    std::optional<std::filesystem::path> uploads_to_prepare_file() const;

private:
    using PlanHandler = void (IngestJobs::*)(std::uint64_t batch, PlanOutcome result);
    reelwarden::ingest::IngestChoice choice_now() const;  // needs a source
    reelwarden::ingest::IngestSetup setup_now() const;
    // Prepares in the background; while the window is still reading the source's capture data, once it has.
    void prepare(reelwarden::ingest::IngestChoice choice, PlanHandler handler);
    void prepare_now(reelwarden::ingest::IngestChoice choice, PlanHandler handler);
    // The window's scan when it is of `source` (its capture data may still be being read), or null.
    const SourceScan* window_scan_of(const std::filesystem::path& source) const;
    void on_retry_plan(std::uint64_t batch, PlanOutcome result);
    // Makes the jobs of the uploads in the background; `held`: they were left by the last run, and wait for
    // Resume as its queued jobs do.
    void prepare_uploads(const cloud::UploadsToPrepare& uploads, bool held);
    // One list of jobs per account of `uploads` that it still names. Once no other preparation of its batch is
    // under way, the jobs of all of them (a later job of a path in place of an earlier one) are watched for
    // their logs and queued, once, and their record leaves the file.
    void on_uploads_prepared(const cloud::UploadsToPrepare& uploads,
                             const std::vector<settings::CloudAccount>& accounts,
                             bg::Outcome<std::vector<std::vector<cloud::Job>>> jobs);
    void save_uploads_to_prepare();
    void end_preparation(std::uint64_t batch);  // one of the batch's preparations has ended
    void save_pending_logs();                   // when they or their outcomes changed
    // Looks up in the background the names new logs take, free in the bucket too, then writes them.
    void name_cloud_logs(std::vector<cloud::LogToName> logs);
    // The prepared ingest handed to the transfer, or the one line that says why it was not.
    std::string begin_ingest(PlanOutcome result);

    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the source ingested
    IngestDestinations& destinations_;  // the destinations written
    IngestOptions& options_;            // the options of the ingest, stored when it starts
    IngestTimeShift& time_shift_;       // the shifts in force
    std::shared_ptr<cloud::UploadQueue> upload_queue_;
    std::vector<cloud::PendingCloudLog> pending_cloud_logs_;
    // As the file holds them; none until the first save, which writes whatever the file held at the start:
    // the logs restored from it, once written, leave it.
    std::optional<std::vector<cloud::SavedCloudLog>> saved_logs_;
    QTimer cloud_log_timer_;
    bool naming_logs_ = false;  // a look-up of name_cloud_logs is under way
    // A batch once per preparation of it under way: a Try again of a batch whose uploads are being prepared
    // prepares it twice at once.
    std::multiset<std::uint64_t> batches_in_preparation_;
    std::vector<cloud::UploadsToPrepare> uploads_to_prepare_;  // as uploads-to-prepare.json holds them
    struct UploadsOfBatch {
        int under_way = 0;  // preparations of its uploads
        bool held = false;
        cloud::UploadsToPrepare latest;                       // the last one ended: its log fields are the batch's
        std::map<std::string, std::vector<cloud::Job>> jobs;  // by account id
        std::vector<settings::CloudAccount> accounts;         // in the order their jobs are queued
        std::vector<cloud::UploadsToPrepare> prepared;        // whose records leave the file once queued
    };
    std::map<std::uint64_t, UploadsOfBatch> uploads_of_batches_;  // whose preparation is under way
    std::optional<std::uint64_t> start_check_;                    // the press of Start being judged
    std::uint64_t last_start_check_ = 0;
    std::optional<reelwarden::ingest::IngestChoice> handed_over_;  // the last run's, for Try again
    struct WaitingPreparation {
        reelwarden::ingest::IngestChoice choice;
        PlanHandler handler;
    };
    std::optional<WaitingPreparation> waiting_;  // for the window's capture read
};

}  // namespace reelwarden::ui::ingest
