#pragma once
// Why one attempt at a queued job ended without success.
#include <filesystem>
#include <string>
#include <string_view>

#include "cloud/s3.h"

namespace reelwarden::cloud {

struct UploadFailure {
    enum class Kind {
        Transient,  // out of reach or asked to wait: tried again later, unchanged
        Permanent,  // the message becomes the job's error
        Paused,     // the queue was paused
        Removed,    // the job left the queue
    };
    Kind kind = Kind::Transient;
    std::string message;  // for Transient and Permanent

    static UploadFailure transient(std::string message) { return {Kind::Transient, std::move(message)}; }
    static UploadFailure permanent(std::string message) { return {Kind::Permanent, std::move(message)}; }
    static UploadFailure paused() { return {Kind::Paused, {}}; }
    static UploadFailure removed() { return {Kind::Removed, {}}; }
    bool operator==(const UploadFailure&) const = default;
};

// No answer, 408, 429 and 5xx pass; every other status rules the upload out until retried.
UploadFailure classify_upload_error(const S3Error& error);

// The file could not be read (`reason`, the system's text), or read otherwise than the transfer that
// checksummed it: permanent, naming the file in its escaped form.
UploadFailure unreadable_file(const std::filesystem::path& path, std::string_view reason);
UploadFailure file_reads_differently(const std::filesystem::path& path);

}  // namespace reelwarden::cloud
