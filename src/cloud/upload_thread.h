#pragma once
// The "cloud-upload" thread: one per process, started at start-up and stopped before the program ends.
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

// The running thread of a queue. Stopping it, or its end, stops the queue and waits for the thread: an
// upload verified by then has its outcome saved, and nothing it uses goes while it runs.
class UploadThread {
public:
    // Starts the thread on the queue.
    explicit UploadThread(std::shared_ptr<UploadQueue> queue);
    UploadThread(UploadThread&&) = default;
    UploadThread& operator=(UploadThread&&) = delete;
    ~UploadThread();

    void stop();

private:
    std::shared_ptr<UploadQueue> queue_;
    std::jthread thread_;
};

struct CloudUploads {
    std::shared_ptr<UploadQueue> queue;
    UploadThread thread;
};

// Reads uploads.json (none: the program has no config folder), builds the queue with the credential
// store as its secret source and starts the thread on it.
CloudUploads upload_queue_start(std::optional<std::filesystem::path> file,
                                std::vector<settings::CloudAccount> accounts);

// Asks the bucket about the cancelled files whose request went out, which settles their rows (a completion
// the provider may still be making is aborted first, and the bucket asked again after any answer), then
// sends the due aborts of the open multipart uploads of jobs that left the queue, logging each answer; one
// the provider refused stays pending. The thread's first step in each round.
void abort_cancelled_uploads(UploadQueue& queue);

// The thread's loop until the queue stops: abort cancelled uploads, pick a job, attempt it, record the
// outcome.
void upload_thread_main(const std::shared_ptr<UploadQueue>& queue);

}  // namespace reelwarden::cloud
