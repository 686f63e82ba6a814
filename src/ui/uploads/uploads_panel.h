#pragma once
// The controller behind the main window's cloud-backup panel: refreshes UploadsPanelState from the
// upload queue every 500 ms and after each action, and carries out the panel's actions on the queue.
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "cloud/upload_queue.h"
#include "settings/settings.h"
#include "ui/row_list_model.h"
#include "ui/uploads/speed_window.h"
#include "ui/uploads/upload_row.h"
#include "ui/uploads/uploads_panel_state.h"

namespace reelwarden::ui::uploads {

class UploadsPanel : public std::enable_shared_from_this<UploadsPanel> {
public:
    using SteadyClock = std::function<SpeedWindow::Clock::time_point()>;

    UploadsPanel(UploadsPanelState& state, QPointer<QQuickWindow> main, std::shared_ptr<cloud::UploadQueue> queue,
                 std::shared_ptr<settings::Settings> settings, SteadyClock clock);
    ~UploadsPanel();
    UploadsPanel(const UploadsPanel&) = delete;
    UploadsPanel& operator=(const UploadsPanel&) = delete;

    // Rewrites the notice always, the rest of the panel only while the bar is shown.
    void refresh();
    void toggle_panel();
    void cancel(qint64 id);
    // The refused abort of that cancelled job: its parts stay in the bucket.
    void dismiss_abort(qint64 id);
    void retry_failed();
    void resume();
    void pause();
    void open_cloud_settings() const;
    // After every saved account change and every stored secret: the upload thread gets the accounts
    // anew and asks the credential store again instead of signing with a secret it has cached.
    void accounts_changed();
    void set_open_settings(std::function<void()> handler) { open_settings_ = std::move(handler); }

    RowListModel<UploadRow>& rows() { return rows_; }

    // Hands the rows to the state, installs its handlers holding `self` weakly, refreshes once and
    // starts the timer; uploads_panel_setup calls it.
    void start(const std::weak_ptr<UploadsPanel>& self);

private:
    bool on_own_thread() const;

    QPointer<UploadsPanelState> state_;
    QPointer<QQuickWindow> main_;
    const std::shared_ptr<cloud::UploadQueue> queue_;
    const std::shared_ptr<settings::Settings> settings_;
    const SteadyClock clock_;
    RowListModel<UploadRow> rows_;
    SpeedWindow speed_;
    std::function<void()> open_settings_;
    QTimer timer_;
};

// Hands the rows to `state`, installs its handlers (each holding the controller weakly), refreshes once
// and starts the 500 ms timer. `main` is the window the "Cancel all" confirmation opens over.
std::shared_ptr<UploadsPanel> uploads_panel_setup(UploadsPanelState& state, QPointer<QQuickWindow> main,
                                                  std::shared_ptr<cloud::UploadQueue> queue,
                                                  std::shared_ptr<settings::Settings> settings,
                                                  UploadsPanel::SteadyClock clock = SpeedWindow::Clock::now);

}  // namespace reelwarden::ui::uploads
