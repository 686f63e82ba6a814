#pragma once
// The transfer window's controller: starts the copy job of one ingest, follows its events, shows its
// outcome and the cloud uploads of the run, and answers the window's actions.
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cloud/upload_queue.h"
#include "ingest/run_ingest.h"
#include "transfer_window/transfer_outcome.h"
#include "ui/bg.h"
#include "ui/transfer/transfer_window_state.h"
#include "volumes/volumes.h"

namespace reelwarden::ui::transfer {

// A cloud destination of the current run and the files whose uploads it follows.
struct CloudTarget {
    struct File {
        int row = 0;                 // in the Files table
        std::filesystem::path path;  // as the upload queue knows the file's job
    };
    reelwarden::transfer::CloudDestination destination;
    std::uint64_t batch = 0;
    std::vector<File> files;  // from the source at the start, or from the primary once the copy has ended
};

class TransferController : public QObject {
    Q_OBJECT
public:
    // `window` outlives the controller.
    explicit TransferController(TransferWindowState& window, QObject* parent = nullptr);
    ~TransferController() override;

    // Resets the window for the request, shows it and starts the copy job (or, for a run only to the
    // cloud, shows its uploads). The caller makes sure no copy is running.
    void start_transfer(reelwarden::transfer::TransferRequest request,
                        std::optional<std::map<std::string, std::string>> metadata_template,
                        std::shared_ptr<exiftool::ExifToolPool> exiftool);
    // True from the start of a copy until its result has arrived; a new ingest is refused meanwhile.
    bool copying() const { return copying_; }
    // For the program's exit (and the controller's end): a running copy stops as a cancel stops it, after
    // the file it is copying, with its logs written; returns once the copy job has ended. Its result is
    // not shown.
    void stop_copy();
    void set_upload_queue(std::shared_ptr<cloud::UploadQueue> queue) { upload_queue_ = std::move(queue); }

    // The steps of a run, also used by the tests to replay a recorded one. `apply_event` changes the run's
    // model and shows it at once; while a copy runs, the pump changes the model and the cells of each event's
    // file at once, and the window's lines and cards show the model at most every `show_interval`, so a card
    // of many small files costs the window no more than a few long files do.
    void prepare_run(const reelwarden::transfer::TransferRequest& request);
    void apply_event(const reelwarden::transfer::TransferEvent& event);
    void on_transfer_finished(reelwarden::transfer::TransferRequest request,
                              reelwarden::transfer::TransferSummary summary);
    void refresh_transfer_rows();
    // The copy job broke off without a result (it threw): the window still ends the run.
    void on_copy_job_failed(const std::string& reason);
    bool uploads_timer_active() const { return uploads_timer_.isActive(); }
    bool source_watch_active() const { return reconnect_timer_.isActive(); }
    // Offers Try again once the source that went away is back; the source watch calls it every 2 s.
    void check_watched_source();
    // The volumes mounted now, from each listing of the program's mount watch: the last run's card is offered
    // for Eject only while it is among them.
    void follow_volumes(const std::vector<volumes::Volume>& listed);
    const std::optional<transfer_window::TransferProgress>& progress() const { return progress_; }
    const std::vector<CloudTarget>& cloud_targets() const { return cloud_targets_; }
    // The uploads from the Primary of `batch` are being queued, their files looked at off the UI thread: their
    // cards and cells wait for them rather than read as settled. `uploads_queued` once they are in the queue.
    void uploads_being_queued(std::uint64_t batch) { batches_being_queued_.insert(batch); }
    void uploads_queued(std::uint64_t batch);

    // Filled by the Ingest window's controller; an empty slot makes its action do nothing.
    std::function<void(std::vector<std::filesystem::path> folders, bool in_background)> on_open_folders;
    // The photo folders a run wrote to, told as it ends, whatever it does after: sheets open on them catch up.
    std::function<void(std::vector<std::filesystem::path> folders)> on_folders_written;
    std::function<void(reelwarden::transfer::TransferRequest request)> on_retry;
    std::function<void(const std::string& title, const std::string& body)> on_notify;
    std::function<void(const reelwarden::transfer::TransferRequest& request,
                       const reelwarden::transfer::TransferSummary& summary)>
        on_finished;
    // The window host's: show the window (centred over the main window when it is not shown yet), hide it.
    std::function<void()> on_show;
    std::function<void()> on_hide;

    static constexpr std::chrono::milliseconds show_interval{100};

private:
    // The file being copied, as the window is to show it.
    struct CurrentFile {
        transfer_window::CurrentFileText text;
        int row = -1;
        double fraction = 0.0;
    };

    void take_event(const reelwarden::transfer::TransferEvent& event);
    void show_progress();
    void show_progress_soon();
    void refresh_progress_panel();
    void transfer_window_tick();
    void show_finish(const transfer_window::FinishView& view);
    void prepare_uploads_from_primary(const reelwarden::transfer::TransferRequest& request,
                                      const reelwarden::transfer::TransferSummary& summary);
    void open_ingested_folders(bool in_background);
    void eject_source_after_ingest();
    void show_eject();
    void write_cell(int row, std::size_t index, const transfer_window::FileCell& cell);
    void hide();

    void cancel();
    bool close_requested();
    void close();
    void open_contact_sheets();
    void try_again();

    TransferWindowState& window_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<transfer_window::TransferProgress> progress_;
    std::optional<reelwarden::ingest::TransferJobResult> last_run_;
    std::optional<reelwarden::transfer::TransferRequest>
        running_request_;  // the copy's request, should its job break off
    // What Eject offers for the last run ("Eject CARD"; empty: nothing), shown while the card is listed.
    std::string eject_offer_;
    bool card_listed_ = true;
    QTimer reconnect_timer_;
    std::filesystem::path watched_source_;
    std::shared_ptr<cloud::UploadQueue> upload_queue_;
    QTimer uploads_timer_;
    QTimer show_timer_;  // the next show_progress while a copy runs
    std::chrono::steady_clock::time_point last_shown_;
    std::optional<CurrentFile> current_file_;
    bool current_file_shown_ = false;
    bg::PumpHandle events_;  // the running copy's
    std::vector<CloudTarget> cloud_targets_;
    std::set<std::uint64_t> batches_being_queued_;
    bool copying_ = false;
    bool cloud_only_ = false;
    bool stopped_ = false;  // by stop_copy: a result still on its way is not shown
    // The last eject's: the controller's end waits for it, so the program never ends with the card half
    // ejected, nor with the thread still running (and logging) as the process takes its globals down.
    std::jthread eject_job_;
    std::jthread copy_job_;  // last: joined before anything the job's handlers reach goes
};

}  // namespace reelwarden::ui::transfer
