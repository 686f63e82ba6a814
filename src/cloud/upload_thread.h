#pragma once
// The "cloud-upload" thread: one per process, started at start-up and never stopped.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "cloud/upload_queue.h"

namespace reelwarden::cloud {

// Reads uploads.json (none: the program has no config folder), builds the queue with the credential
// store as its secret source and starts the thread on it.
std::shared_ptr<UploadQueue> upload_queue_start(std::optional<std::filesystem::path> file,
                                                std::vector<settings::CloudAccount> accounts);

// Starts the thread on an existing queue; it keeps the queue until the process ends.
void start_upload_thread(std::shared_ptr<UploadQueue> queue);

// Sends the due aborts of the open multipart uploads of jobs that left the queue, logging each answer;
// one the provider refused stays pending. The thread's first step in each round.
void abort_cancelled_uploads(UploadQueue& queue);

// The thread's endless loop: abort cancelled uploads, pick a job, attempt it, record the outcome.
[[noreturn]] void upload_thread_main(const std::shared_ptr<UploadQueue>& queue);

}  // namespace reelwarden::cloud
