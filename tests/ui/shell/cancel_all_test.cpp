/*
 * Drives the "Cancel all" action against an UploadQueue and its confirmation window. Each test
 * builds a queue from ready-made jobs, lets press_and_answer() click a button in the dialog, then
 * reads back the queue's rows and batch records. No upload runs: set_running() and
 * finish_attempt() play the part of the upload thread.
 */
#include "ui/shell/cancel_all.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "cloud/upload_file.h"
#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/message_window.h"
#include "support/test_support.h"
#include "ui/shell/dialog_window.h"

namespace reelwarden::ui::shell {
namespace {

using testing::open_message_window;

using cloud::Job;
using cloud::UploadOutcome;

// Path and key follow from the id: job 1 is /media/A001/C001.MOV. All jobs are in batch 1, the
// batch the tests read back. An upload_id means a multipart upload is open and will need an abort.
Job job(std::uint64_t id, std::optional<std::string> upload_id) {
    Job j;
    j.id = id;
    j.account = "acc";
    j.path = "/media/A001/C00" + std::to_string(id) + ".MOV";
    j.key = "A001/C00" + std::to_string(id) + ".MOV";
    j.size = 100;
    j.batch = 1;
    j.upload_id = std::move(upload_id);
    return j;
}

class CancelAll : public ::testing::Test {
protected:
    std::shared_ptr<cloud::UploadQueue> queue_of(std::vector<Job> jobs) {
        // One past the last id, as the jobs are numbered from 1 without gaps.
        const std::uint64_t next = jobs.size() + 1;
        return std::make_shared<cloud::UploadQueue>(
            dir / "uploads.json", std::vector<settings::CloudAccount>{},
            [](const std::string&) -> std::expected<std::string, std::string> { return "secret"; },
            cloud::RestoredQueue{std::move(jobs), next, 2, true});
    }

    // Presses "Cancel all" and answers the confirmation with the named button, if one opens.
    bool press_and_answer(const std::shared_ptr<cloud::UploadQueue>& queue, const char* button, int& refreshed,
                          std::string* text = nullptr) {
        bool opened = false;
        testing::inside_event_loop([&] {
            uploads_panel_on_cancel_all(owner.window(), queue, [&] { ++refreshed; });
            // QPointer turns null when the dialog is destroyed, which is what the last wait looks
            // for.
            QPointer<QQuickWindow> dialog = open_message_window();
            // Set before the ASSERTs, since a failing one leaves only the lambda and the function
            // still returns this value.
            opened = dialog != nullptr;
            if (!dialog) return;
            if (text) *text = dialog->property("message").toString().toStdString();
            ASSERT_TRUE(testing::process_until([&] { return dialog->isExposed(); }));
            auto* item = dialog->findChild<QQuickItem*>(QString::fromLatin1(button));
            ASSERT_NE(item, nullptr);
            // mouseClick() takes window coordinates, so the button's centre is mapped from the
            // item to the scene.
            QTest::mouseClick(dialog, Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
            EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); }));
        });
        return opened;
    }

    testing::TempDir dir;
    testing::DialogWindow owner;
};

TEST_F(CancelAll, EmptyQueueOpensNoDialog) {
    auto queue = queue_of({});
    int refreshed = 0;
    EXPECT_FALSE(press_and_answer(queue, "confirm_button", refreshed));
    EXPECT_EQ(refreshed, 0);
}

TEST_F(CancelAll, CancellingTheConfirmationKeepsEveryJob) {
    auto queue = queue_of({job(1, std::nullopt), job(2, std::nullopt)});
    int refreshed = 0;
    ASSERT_TRUE(press_and_answer(queue, "cancel_button", refreshed));
    EXPECT_EQ(queue->snapshot_all().rows.size(), 2u);
    EXPECT_TRUE(queue->batch_rows(1).empty());
    EXPECT_EQ(refreshed, 0);
}

TEST_F(CancelAll, StopBackupEmptiesTheQueueAndRecordsEveryJobCancelled) {
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    auto queue = queue_of({job(1, "upload-1"), job(2, "upload-2"), job(3, std::nullopt)});
    // Job 2 counts as running, so cancelling cannot drop its row at once; finish_attempt() below
    // does that.
    queue->set_running(2);
    int refreshed = 0;
    std::string text;
    ASSERT_TRUE(press_and_answer(queue, "confirm_button", refreshed, &text));
    // The running job is counted in the 3 as well.
    EXPECT_EQ(text.substr(0, 25), "3 files won't be uploaded");
    EXPECT_EQ(queue->snapshot_all().rows.size(), 1u) << "the running job is shown until its attempt ends";
    queue->finish_attempt(job(2, "upload-2"), std::unexpected(cloud::UploadFailure::removed()));
    EXPECT_TRUE(queue->snapshot_all().rows.empty());
    const auto rows = queue->batch_rows(1);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) EXPECT_EQ(row.outcome.kind, UploadOutcome::Kind::Cancelled) << row.path;
    EXPECT_EQ(cloud::restore_queue_file(dir / "uploads.json").jobs.size(), 0u) << "the emptied queue is saved";
    // Both open multipart uploads are left to the thread to abort, the running one's once its run has ended.
    const auto aborts = queue->due_aborts();
    // Job 3 had no upload_id, so three cancelled jobs leave two aborts.
    ASSERT_EQ(aborts.size(), 2u);
    EXPECT_EQ(aborts[0].upload_id, std::optional<std::string>("upload-1"));
    EXPECT_EQ(aborts[1].upload_id, std::optional<std::string>("upload-2"));
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
}  // namespace reelwarden::ui::shell

REELWARDEN_GUI_TEST_MAIN()
