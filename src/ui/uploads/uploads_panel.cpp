/*
 * Copies the upload queue's state into the panel state QML reads, and passes the panel's actions
 * back to the queue. The timer and the actions on the queue lead to refresh(), which takes one
 * snapshot, turns it into a view and writes that out field by field. The methods return at once
 * off the state object's thread or once that object is gone. The installed handlers hold the
 * controller weakly, so start() can only run when a shared pointer to it exists.
 */
#include "ui/uploads/uploads_panel.h"

#include <QThread>

#include <algorithm>
#include <chrono>

#include "ui/shell/cancel_all.h"
#include "ui/uploads/uploads_panel_view.h"

namespace reelwarden::ui::uploads {
namespace {

// How often the panel reads the upload queue again.
constexpr std::chrono::milliseconds refresh_interval{500};

// Runs `action` on the controller while it lives.
template <typename... Args>
auto weakly(std::weak_ptr<UploadsPanel> self, void (UploadsPanel::*action)(Args...)) {
    // The lock holds the panel alive for the whole call, so an action that drops the last outside
    // reference cannot destroy it midway. Once the panel is gone the call does nothing.
    return [self = std::move(self), action](Args... args) {
        if (const auto panel = self.lock()) ((*panel).*action)(args...);
    };
}

// Each title is replaced only when its own text changed.
QStringList merged_counters(QStringList current, const std::array<QString, 3>& fresh) {
    // Any other length is replaced whole, which also keeps the indices below in range.
    if (current.size() != 3) return {fresh[0], fresh[1], fresh[2]};
    for (int i = 0; i < 3; ++i)
        if (current[i] != fresh[i]) current[i] = fresh[i];
    return current;
}

}  // namespace

UploadsPanel::UploadsPanel(UploadsPanelState& state, QPointer<QQuickWindow> main,
                           std::shared_ptr<cloud::UploadQueue> queue, std::shared_ptr<settings::Settings> settings,
                           SteadyClock clock)
    : state_(&state),
      main_(std::move(main)),
      queue_(std::move(queue)),
      settings_(std::move(settings)),
      clock_(std::move(clock)) {}

UploadsPanel::~UploadsPanel() {
    // The state holds a bare pointer to rows_, which dies with this object. The comparison leaves
    // alone a model that someone else has set since.
    if (state_ && state_->rows() == &rows_) state_->set_rows_model(nullptr);
}

// False as well once the state object is destroyed, so a caller that got true may dereference
// state_.
bool UploadsPanel::on_own_thread() const { return state_ && QThread::currentThread() == state_->thread(); }

void UploadsPanel::refresh() {
    if (!on_own_thread()) return;
    const cloud::QueueSnapshot snapshot = queue_->snapshot_all();
    std::optional<double> rate;
    // The window is emptied when no job runs; otherwise the idle time would count as upload time
    // and pull down the first speeds after a pause.
    if (std::ranges::any_of(snapshot.rows, &cloud::JobRow::running))
        rate = speed_.add(clock_(), bytes_moved(snapshot));
    else
        speed_.clear();
    UploadsPanelView view = uploads_panel_view(snapshot, settings_->cloud.accounts,
                                               uploads_tab_indices.at(state_->selected_tab()), rate);
    UploadsPanelState& s = *state_;
    s.set_notice_title(view.notice_title);
    s.set_notice_detail(view.notice_detail);
    s.set_notice_state(tone_of(view.notice_state));
    s.set_notice_visible(view.notice_visible);
    // The speed was sampled above even with the bar hidden, so a rate can be at hand as soon as it
    // opens.
    if (!s.bar_visible()) return;
    s.set_destination_text(view.destination_text);
    s.set_status_kind(tone_of(view.status_kind));
    s.set_status_title(view.status_title);
    s.set_status_value_text(view.status_value_text);
    s.set_status_detail(view.status_detail);
    s.set_stats_text(view.stats_text);
    s.set_stats_aside_text(view.stats_aside_text);
    s.set_progress(view.progress);
    s.set_show_progress(view.show_progress);
    s.set_counters(merged_counters(s.counters(), view.counters));
    s.set_empty_list_text(view.empty_list_text);
    s.set_can_retry(view.can_retry);
    s.set_can_cancel_all(view.can_cancel_all);
    s.set_can_pause(view.can_pause);
    s.set_paused(view.paused);
    rows_.set_rows(std::move(view.rows));
}

void UploadsPanel::toggle_panel() {
    if (!on_own_thread()) return;
    state_->set_bar_visible(!state_->bar_visible());
    // Fills the fields that were left as they were while the bar was hidden.
    refresh();
}

void UploadsPanel::cancel(qint64 id) {
    if (!on_own_thread()) return;
    // Undoes the cast made when the row was built, so the queue gets back the same unsigned id.
    queue_->cancel_jobs(static_cast<std::uint64_t>(id));
    refresh();
}

void UploadsPanel::dismiss_abort(qint64 id) {
    if (!on_own_thread()) return;
    queue_->dismiss_abort(static_cast<std::uint64_t>(id));
    refresh();
}

void UploadsPanel::retry_failed() {
    if (!on_own_thread()) return;
    queue_->retry_failed();
    refresh();
}

void UploadsPanel::resume() {
    if (!on_own_thread()) return;
    queue_->resume();
    refresh();
}

void UploadsPanel::pause() {
    if (!on_own_thread()) return;
    queue_->pause();
    refresh();
}

void UploadsPanel::open_cloud_settings() const {
    // Does nothing until set_open_settings() has given a handler. The queue is untouched, so no
    // refresh follows.
    if (on_own_thread() && open_settings_) open_settings_();
}

void UploadsPanel::accounts_changed() {
    if (!on_own_thread()) return;
    queue_->set_accounts(settings_->cloud.accounts);
    refresh();
}

void UploadsPanel::start(const std::weak_ptr<UploadsPanel>& self) {
    UploadsPanelState& s = *state_;
    s.set_rows_model(&rows_);
    s.on_refresh = weakly(self, &UploadsPanel::refresh);
    s.on_toggle_panel = weakly(self, &UploadsPanel::toggle_panel);
    s.on_cancel_uploads = weakly(self, &UploadsPanel::cancel);
    s.on_dismiss_abort = weakly(self, &UploadsPanel::dismiss_abort);
    s.on_retry_failed = weakly(self, &UploadsPanel::retry_failed);
    s.on_resume = weakly(self, &UploadsPanel::resume);
    s.on_pause = weakly(self, &UploadsPanel::pause);
    // Written out because weakly() takes only non-const methods and this one is const.
    s.on_open_cloud_settings = [self] {
        if (const auto panel = self.lock()) panel->open_cloud_settings();
    };
    s.on_cancel_all = [self] {
        const auto panel = self.lock();
        // No method stands behind this handler, so it makes the thread check itself.
        if (!panel || !panel->on_own_thread()) return;
        shell::uploads_panel_on_cancel_all(panel->main_, panel->queue_, weakly(self, &UploadsPanel::refresh));
    };
    timer_.setInterval(refresh_interval);
    // The timer is also the context object, so the connection ends with it, and it is a member of
    // the panel.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, weakly(self, &UploadsPanel::refresh));
    // Shows the current state now rather than at the first timeout, 500 ms later.
    refresh();
    timer_.start();
}

std::shared_ptr<UploadsPanel> uploads_panel_setup(UploadsPanelState& state, QPointer<QQuickWindow> main,
                                                  std::shared_ptr<cloud::UploadQueue> queue,
                                                  std::shared_ptr<settings::Settings> settings,
                                                  UploadsPanel::SteadyClock clock) {
    const auto panel = std::make_shared<UploadsPanel>(state, std::move(main), std::move(queue), std::move(settings),
                                                      std::move(clock));
    // The panel keeps no strong reference to itself: when the caller drops the returned pointer,
    // the timer stops and the handlers do nothing.
    panel->start(panel);
    return panel;
}

}  // namespace reelwarden::ui::uploads
