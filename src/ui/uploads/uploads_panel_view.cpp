/*
 * Turns a queue snapshot into what the panel shows: texts, progress, button flags, tab titles and
 * rows. uploads_panel_view() first folds the snapshot into one Counts, from which the card, the
 * notice, the titles and the flags are derived, so they agree with each other. It then sets the
 * progress before fill_state(), which reads it, and builds the rows of the selected tab last.
 * Nothing is kept between calls; the speed comes in from the caller, which samples bytes_moved()
 * over time.
 */
#include "ui/uploads/uploads_panel_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/media_kind.h"
#include "base/media_type.h"
#include "base/percent.h"
#include "desktop/qt_text.h"
#include "platform/local_date_time.h"
#include "ui/media_type_enum.h"

namespace reelwarden::ui::uploads {
namespace {

// The result points into `accounts` and is valid only while that vector is unchanged; null means
// no account has the id.
const settings::CloudAccount* find_account(const std::vector<settings::CloudAccount>& accounts, const std::string& id) {
    const auto found = std::ranges::find(accounts, id, &settings::CloudAccount::id);
    return found == accounts.end() ? nullptr : &*found;
}

// A removed account does not hold its jobs back: they are tried and fail on their own.
bool account_ready(const std::vector<settings::CloudAccount>& accounts, const std::string& id) {
    const settings::CloudAccount* account = find_account(accounts, id);
    return account == nullptr || account->connected;
}

// 3: a file of no media type.
int kind_of(const std::filesystem::path& path) {
    const auto kind = base::media_kind_of_path(path);
    return kind ? media_type_enum::of(base::media_type_of(*kind)) : media_type_enum::Other;
}

// An empty file counts as complete instead of dividing zero by zero. 50 of 200 bytes gives 0.25.
float fraction(std::uint64_t done, std::uint64_t size) {
    return size == 0 ? 1.0F : static_cast<float>(static_cast<double>(done) / static_cast<double>(size));
}

// Escaped as every other display of a name is, so two names that are not UTF-8 never read the same.
QString file_name(const std::filesystem::path& path) { return desktop::qt_text(base::escaped_path(path.filename())); }

// Every mention of the job's path becomes "The file", and the text starts in upper case.
QString failure_detail(const std::string& error, const std::filesystem::path& path) {
    QString detail = desktop::qt_text(error);
    const QString whole = desktop::qt_text(base::escaped_path(path));
    // Replacing an empty string would insert "The file" around every character. With the path
    // /a/b.mov, "/a/b.mov: read error" becomes "The file: read error".
    if (!whole.isEmpty()) detail.replace(whole, QStringLiteral("The file"));
    if (!detail.isEmpty()) detail = detail.left(1).toUpper() + detail.mid(1);
    return detail;
}

// The queue's work, every job alike in every figure: a transfer log going up after its ingest is a file being
// uploaded, a cancelled file whose request had gone out is one still to settle (failed while the bucket
// cannot be asked), and a file the user cancelled counts as one that was not uploaded.
struct Counts {
    // A job both held and failed counts in both; pending leaves out either kind, and ready is the
    // part of pending whose account is not disconnected.
    std::uint64_t queued = 0, held = 0, failed = 0, pending = 0, ready = 0;
    std::uint64_t refused_aborts = 0;  // cancelled files whose parts the provider would not remove
    std::uint64_t files = 0, done = 0, cancelled = 0;
    // A cancelled file adds to total but not to moved or left, so 60 bytes uploaded and 40
    // cancelled stay at 60%.
    std::uint64_t moved = 0, total = 0, left = 0;
    bool running = false;
};

// For example, a running job at 30 of 100 bytes, a failed one at 0 of 50 and a finished file of 50
// give moved 80, total 200 and left 120, with queued 2, failed 1 and pending 1. The failed job's
// bytes stay in left.
Counts count(const cloud::QueueSnapshot& snapshot, const std::vector<settings::CloudAccount>& accounts) {
    Counts c;
    c.queued = snapshot.rows.size() + snapshot.look_ups.size();
    c.refused_aborts = snapshot.refused_aborts.size();
    c.done = snapshot.finished.size();
    c.cancelled = snapshot.cancelled.size();
    for (const cloud::FinishedRow& row : snapshot.finished) {
        c.moved += row.size;
        c.total += row.size;
    }
    for (const cloud::FinishedRow& row : snapshot.cancelled) c.total += row.size;
    for (const cloud::JobRow& row : snapshot.rows) {
        c.moved += row.done;
        c.total += row.size;
        // The minimum keeps the unsigned subtraction from wrapping if done is ever above size.
        c.left += row.size - std::min(row.done, row.size);
        c.running = c.running || row.running;
        if (row.held) ++c.held;
        if (row.error) ++c.failed;
        if (row.error || row.held) continue;
        ++c.pending;
        if (account_ready(accounts, row.account)) ++c.ready;
    }
    for (const cloud::LookUpRow& row : snapshot.look_ups) {
        // None of its bytes count as moved, since it is not yet known whether the bucket holds the
        // file.
        c.total += row.size;
        c.left += row.size;
        if (row.failure) {
            ++c.failed;
            continue;
        }
        ++c.pending;
        if (account_ready(accounts, row.account)) ++c.ready;
    }
    // Refused aborts are left out here; they add only to the failed figures.
    c.files = c.done + c.cancelled + c.queued;
    return c;
}

// The first branch that fits decides both card and notice, so their order is the priority: with
// three failed files and one ready, the panel says "Uploading", and the failures show only in the
// tab title. The last three branches fill only the card and leave the notice as the view came.
void fill_state(UploadsPanelView& view, const cloud::QueueSnapshot& snapshot, const Counts& c,
                std::optional<double> rate) {
    // Counts all queued files, so failed and held ones are among those "left".
    const QString files_left = desktop::qt_text(base::files_count_text(c.queued) + " left");
    const auto notice = [&](const char* title, UploadsStatus state, const std::string& detail) {
        view.notice_visible = true;
        view.notice_title = desktop::qt_text(title);
        view.notice_state = state;
        view.notice_detail = desktop::qt_text(detail);
    };
    const auto card = [&](const char* title, UploadsStatus kind, QString value, std::string detail, QString aside) {
        view.status_title = desktop::qt_text(title);
        view.status_kind = kind;
        view.status_value_text = std::move(value);
        view.status_detail = desktop::qt_text(detail);
        view.stats_aside_text = std::move(aside);
    };
    if (snapshot.paused_at) {
        card("Paused", UploadsStatus::Paused, desktop::qt_text("since " + local_clock_text(*snapshot.paused_at)),
             "Paused with Pause. Resume to upload the remaining files.", files_left);
        notice("Cloud backup paused", UploadsStatus::Paused, base::files_count_text(c.queued));
    } else if (c.held > 0 && c.ready == 0) {
        // Reached only when nothing else can go up; held jobs beside ready ones leave the card to
        // the branches below.
        card("Paused", UploadsStatus::Paused, QStringLiteral("since the last session"),
             fmt::format("{} weren't uploaded when Reelwarden last quit. Resume to finish them.",
                         base::files_count_text(c.held)),
             files_left);
        notice("Resume cloud backup", UploadsStatus::Paused, base::files_count_text(c.held));
    } else if (c.ready > 0 && snapshot.waiting) {
        // An unreachable provider matters only while some file could be sent. With every pending
        // account disconnected, the "Waiting" branch below applies instead.
        card("Paused", UploadsStatus::Paused, desktop::qt_text("since " + local_clock_text(snapshot.waiting->since)),
             fmt::format("The provider can't be reached ({}). Trying again every 30 seconds.",
                         snapshot.waiting->message),
             files_left);
        notice("Cloud backup paused", UploadsStatus::Paused, base::files_count_text(c.queued));
    } else if (c.ready > 0) {
        // The rate is the caller's, so it is shown only if a job is running in this same snapshot.
        const bool usable = c.running && rate.has_value();
        QString speed;
        if (usable) {
            // Drops the fraction: 1536.7 is shown as 1536 bytes per second.
            const double whole = std::clamp(std::trunc(*rate), 0.0,
                                            static_cast<double>(std::numeric_limits<std::uint64_t>::max()));
            speed = desktop::qt_text(base::format_bytes(static_cast<std::uint64_t>(whole)) + "/s");
        }
        // A rate of 0 still shows as the speed, but the files left replace the estimate, which
        // would divide by zero. With 120,000,000 bytes left at 1,000,000 per second the aside is
        // "about 2 min left".
        const QString aside = usable && *rate > 0 ? desktop::qt_text(estimate_text(static_cast<double>(c.left) / *rate))
                                                  : files_left;
        card("Uploading", UploadsStatus::Uploading, speed,
             "Each file is checked against its checksum before it is marked as uploaded.", aside);
        // Reads view.progress, which the caller must have set before.
        notice("Backing up to cloud", UploadsStatus::Uploading, fmt::format("{}%", base::whole_percent(view.progress)));
    } else if (c.pending > 0) {
        // Nothing is ready here, so each pending file belongs to an account that is known but
        // disconnected.
        card("Waiting", UploadsStatus::Paused, {},
             "The account is disconnected: connect it in Cloud settings… and the files go up.", files_left);
        notice("Cloud backup waiting", UploadsStatus::Paused, base::files_count_text(c.pending));
    } else if (c.failed > 0) {
        // Held and pending files were caught above, so only failed ones remain in the queue. The
        // card counts just these, while the notice adds the refused aborts: with 2 failed and 1
        // refused they say 2 and 3.
        card("Failed", UploadsStatus::Failed, {},
             fmt::format("{} couldn't be uploaded. Retry failed tries {} again.", base::files_count_text(c.failed),
                         c.failed == 1 ? "it" : "them"),
             files_left);
        notice("Cloud backup failed", UploadsStatus::Failed, base::files_count_text(c.failed + c.refused_aborts));
    } else if (c.refused_aborts > 0) {
        // Left from a cancel, also across a restart: the user is led to the parts the provider kept.
        card("Failed", UploadsStatus::Failed, {},
             fmt::format("Parts of {} cancelled {} are still in the bucket: the provider didn't remove them. Retry "
                         "failed asks it again.",
                         c.refused_aborts, c.refused_aborts == 1 ? "file" : "files"),
             {});
        notice("Cloud backup failed", UploadsStatus::Failed, base::files_count_text(c.refused_aborts));
    } else if (c.cancelled > 0) {
        // The sentence about checksums is added only if some file did go up.
        const std::string uploaded = c.done > 0 ? " Every file uploaded was checked against its checksum." : "";
        card("Cancelled", UploadsStatus::Paused, {},
             fmt::format("{} {} cancelled and not uploaded.{}", base::files_count_text(c.cancelled),
                         c.cancelled == 1 ? "was" : "were", uploaded),
             {});
    } else if (c.done > 0) {
        card("Uploaded", UploadsStatus::Uploaded, {}, "Every file was checked against its checksum.", {});
    } else {
        // This status also keeps the stats line from being written in uploads_panel_view().
        card("Nothing to upload", UploadsStatus::Nothing, {},
             "Files go up here after a transfer whose Backup is a cloud account.", {});
    }
}

// A cancelled file whose parts the provider refused to remove, with its answer; tried again at each retry
// until the user dismisses it.
UploadRow refused_abort_row(const cloud::AbortRow& abort) {
    UploadRow row;
    row.id = static_cast<qint64>(abort.id);
    // Set for this kind of row alone; its job is already cancelled, so the id serves to dismiss
    // the abort. Progress stays at 0.
    row.dismissable = true;
    row.name = file_name(abort.path);
    row.size = desktop::qt_text(base::format_bytes(abort.size));
    row.status = QStringLiteral("Not removed");
    row.state = UploadState::Failed;
    row.detail = desktop::qt_text("Parts left in the bucket: " + abort.answer);
    row.kind = kind_of(abort.path);
    return row;
}

// A cancelled file whose request had gone out, until the bucket tells whether it holds it; failed while the
// bucket cannot be asked, which Retry failed asks again.
UploadRow look_up_row(const cloud::LookUpRow& look_up, const std::vector<settings::CloudAccount>& accounts) {
    // Progress stays at 0, in line with count(), which takes none of its bytes as moved.
    UploadRow row;
    row.id = static_cast<qint64>(look_up.id);
    row.name = file_name(look_up.path);
    row.size = desktop::qt_text(base::format_bytes(look_up.size));
    row.kind = kind_of(look_up.path);
    if (look_up.failure) {
        row.status = QStringLiteral("Failed");
        row.state = UploadState::Failed;
        row.detail = failure_detail(cloud::look_up_failure_text(*look_up.failure), look_up.path);
        return row;
    }
    row.status = QStringLiteral("Waiting");
    row.state = UploadState::Waiting;
    row.detail = account_ready(accounts, look_up.account) ? QStringLiteral("asking the bucket whether it went up")
                                                          : QStringLiteral("account disconnected");
    return row;
}

// A tab that is not set is treated like Remaining. Failed jobs and look-ups appear under both
// Remaining and Failed, and refused aborts only under Failed, which is how the tab titles count
// them; a change here must be made there too.
std::vector<UploadRow> rows_of_tab(const cloud::QueueSnapshot& snapshot,
                                   const std::vector<settings::CloudAccount>& accounts, std::optional<UploadsTab> tab,
                                   bool paused, bool paused_or_held) {
    std::vector<UploadRow> rows;
    if (tab == UploadsTab::Uploaded) {
        // Goes from the end, so the snapshot's last finished file comes first. The values are
        // matched to UploadRow's fields by position, and its first four are all QString, so
        // reordering them there would mix up the texts without an error. The id is 0, as no job is
        // left to act on.
        for (auto row = snapshot.finished.rbegin(); row != snapshot.finished.rend(); ++row)
            rows.push_back({{},
                            file_name(row->path),
                            desktop::qt_text(base::format_bytes(row->size)),
                            QStringLiteral("Uploaded"),
                            1.0F,
                            0,
                            kind_of(row->path),
                            UploadState::Uploaded,
                            false});
        return rows;
    }
    for (const cloud::JobRow& job : snapshot.rows)
        if (tab != UploadsTab::Failed || job.error)
            rows.push_back(upload_status_text(job, paused, paused_or_held, accounts));
    for (const cloud::LookUpRow& look_up : snapshot.look_ups)
        if (tab != UploadsTab::Failed || look_up.failure) rows.push_back(look_up_row(look_up, accounts));
    if (tab == UploadsTab::Failed)
        for (const cloud::AbortRow& abort : snapshot.refused_aborts) rows.push_back(refused_abort_row(abort));
    return rows;
}

// Worked out whether or not the list has rows. On an empty Remaining tab queued is 0, so the third
// test then rests on at least one finished file.
QString empty_list_text(std::optional<UploadsTab> tab, const Counts& c) {
    if (tab == UploadsTab::Uploaded) return QStringLiteral("Nothing uploaded yet.");
    if (tab == UploadsTab::Failed) return QStringLiteral("No failed uploads.");
    // Shown on an empty list, so only when every file has its object: a file cancelled, or whose parts
    // stayed, is not uploaded.
    if (tab == UploadsTab::Remaining && c.queued + c.done > 0 && c.cancelled + c.refused_aborts == 0)
        return QStringLiteral("Every file is uploaded.");
    return QStringLiteral("Nothing waiting to upload.");
}

}  // namespace

tone_enum::Tone tone_of(UploadsStatus status) {
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // one is added. Uploading leaves the switch for Busy.
    switch (status) {
        case UploadsStatus::Uploading: break;
        case UploadsStatus::Uploaded: return tone_enum::Success;
        case UploadsStatus::Paused: return tone_enum::Warning;
        case UploadsStatus::Failed: return tone_enum::Error;
        case UploadsStatus::Nothing: return tone_enum::Idle;
    }
    return tone_enum::Busy;
}

// No accounts are needed, as they affect only the ready count. A file that moves from the rows to
// the finished list keeps its bytes in the sum. A cancelled one takes its bytes out once its row
// is gone, and SpeedWindow answers such a fall by starting over.
std::uint64_t bytes_moved(const cloud::QueueSnapshot& snapshot) { return count(snapshot, {}).moved; }

UploadsPanelView uploads_panel_view(const cloud::QueueSnapshot& snapshot,
                                    const std::vector<settings::CloudAccount>& accounts,
                                    std::optional<UploadsTab> selected_tab, std::optional<double> rate) {
    const Counts c = count(snapshot, accounts);
    const bool paused = snapshot.paused_at.has_value();
    const bool paused_or_held = paused || c.held > 0;
    UploadsPanelView view;
    // Full when there are no bytes to count, whether the queue is empty or holds only empty files.
    // It has to come before fill_state(), which puts the percentage in the notice.
    view.progress = c.total == 0 ? 1.0 : static_cast<double>(c.moved) / static_cast<double>(c.total);
    fill_state(view, snapshot, c, rate);
    view.destination_text = desktop::qt_text(destination_text(snapshot, accounts));
    // Depends on the status that fill_state() has just chosen.
    if (view.status_kind != UploadsStatus::Nothing)
        view.stats_text = desktop::qt_text(fmt::format("{} of {} · {} of {}", c.done, base::files_count_text(c.files),
                                                       base::format_bytes(c.moved), base::format_bytes(c.total)));
    view.show_progress = c.queued + c.done + c.cancelled > 0;
    // The order must match the tab numbers of UploadsPanelState: 0 Remaining, 1 Failed, 2
    // Uploaded. The titles overlap: 3 queued files, 1 of them failed, and 2 finished give 3, 1 and
    // 2 for 5 files.
    view.counters = {desktop::qt_text(fmt::format("Remaining {}", c.queued)),
                     desktop::qt_text(fmt::format("Failed {}", c.failed + c.refused_aborts)),
                     desktop::qt_text(fmt::format("Uploaded {}", c.done))};
    view.empty_list_text = empty_list_text(selected_tab, c);
    // A refused abort counts too, since a retry asks the provider again to remove the parts.
    view.can_retry = c.failed + c.refused_aborts > 0;
    view.can_cancel_all = !snapshot.rows.empty();  // a file whose row waits for the bucket is cancelled already
    // While files go up Pause is offered, also when jobs of the last session are held: they stay held until
    // Resume, which the pause then offers.
    view.paused = paused || (c.held > 0 && c.ready == 0);
    // Never true together with paused. Both are false when, say, only failed files or disconnected
    // accounts remain, as there is then nothing to stop or resume.
    view.can_pause = !view.paused && c.ready > 0;
    // The rows get the user's own pause, not view.paused, which is also true for held jobs alone.
    view.rows = rows_of_tab(snapshot, accounts, selected_tab, paused, paused_or_held);
    return view;
}

// The error comes first, then a running upload, then a partly sent file that stands still, and
// "Waiting" takes the rest. A job at 40 of 100 bytes that is not running reads "Paused at 40%"
// while the queue is paused or holds any job of the last session, and "Waiting" otherwise. A job
// that still runs after Pause no longer reads "Uploading", though active stays true.
UploadRow upload_status_text(const cloud::JobRow& job, bool paused, bool paused_or_held,
                             const std::vector<settings::CloudAccount>& accounts) {
    UploadRow row;
    row.name = file_name(job.path);
    row.size = desktop::qt_text(base::format_bytes(job.size));
    row.progress = fraction(job.done, job.size);
    row.id = static_cast<qint64>(job.id);
    row.kind = kind_of(job.path);
    row.active = job.running;
    if (job.error) {
        row.status = QStringLiteral("Failed");
        row.state = UploadState::Failed;
        row.detail = failure_detail(*job.error, job.path);
    } else if (job.running && !paused) {
        row.status = desktop::qt_text(fmt::format("Uploading {}%", base::whole_percent(row.progress)));
        row.state = UploadState::Uploading;
    } else if (job.done > 0 && (job.running || paused_or_held)) {
        row.status = desktop::qt_text(fmt::format("Paused at {}%", base::whole_percent(row.progress)));
        row.state = UploadState::Paused;
    } else {
        row.status = QStringLiteral("Waiting");
        row.state = UploadState::Waiting;
        const settings::CloudAccount* account = find_account(accounts, job.account);
        // A removed account gets no remark, in line with account_ready(), which does not hold its
        // jobs back.
        if (account && !account->connected) row.detail = QStringLiteral("account disconnected");
    }
    // The note comes last: it shows only if neither an error nor the disconnected account has
    // filled the detail.
    if (!job.error && row.detail.isEmpty() && !job.note.empty()) row.detail = failure_detail(job.note, job.path);
    return row;
}

// Minutes round up below an hour and down above it: 61 s gives "about 2 min left", 3599 s "about
// 60 min left", and 7290 s "about 2 h 1 min left". Less than one second counts as one.
std::string estimate_text(double seconds) {
    const auto whole = static_cast<std::uint64_t>(std::llround(std::max(1.0, seconds)));
    if (whole < 60) return "less than a minute left";
    if (whole < 3600) return fmt::format("about {} min left", whole / 60 + (whole % 60 != 0 ? 1 : 0));
    const std::uint64_t hours = whole / 3600;
    const std::uint64_t minutes = whole % 3600 / 60;
    if (minutes == 0) return fmt::format("about {} h left", hours);
    return fmt::format("about {} h {} min left", hours, minutes);
}

std::string destination_text(const cloud::QueueSnapshot& snapshot,
                             const std::vector<settings::CloudAccount>& accounts) {
    // A set, so many files of one account count once. Only queued jobs and finished files name a
    // destination; with neither, the text is empty.
    std::set<std::string> ids;
    for (const cloud::JobRow& row : snapshot.rows) ids.insert(row.account);
    for (const cloud::FinishedRow& row : snapshot.finished) ids.insert(row.account);
    if (ids.empty()) return {};
    if (ids.size() > 1) return fmt::format("{} accounts", ids.size());
    const settings::CloudAccount* account = find_account(accounts, *ids.begin());
    if (!account) return "A removed account";
    // The bucket "clips" with the path "raw" reads "clips / raw"; without a path the bucket stands
    // alone.
    const std::string bucket = account->path.empty() ? account->bucket
                                                     : fmt::format("{} / {}", account->bucket, account->path);
    return fmt::format("{} · {}", settings::display_name(account->provider), bucket);
}

std::string local_clock_text(std::chrono::system_clock::time_point time) {
    const platform::LocalDateTime local = platform::local_date_time_at(time);
    // Pads both parts to two digits, so hour 9 and minute 5 give "09:05". The day is not shown,
    // even for a pause that began on an earlier one.
    return fmt::format("{:02}:{:02}", local.hour, local.minute);
}

}  // namespace reelwarden::ui::uploads
