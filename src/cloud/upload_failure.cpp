/*
 * Turns a failed S3 request or an unusable local file into the UploadFailure that decides whether
 * the job is tried again or keeps an error.
 */
#include "cloud/upload_failure.h"

#include <fmt/format.h>

#include "base/escaped_name.h"

namespace reelwarden::cloud {

UploadFailure classify_upload_error(const S3Error& error) {
    std::string message = http_error_text(error);
    // The missing status is tested first, so the comparisons never read an empty optional; 503
    // gives Transient, 403 Permanent.
    if (!error.status || *error.status == 408 || *error.status == 429 || *error.status >= 500)
        return UploadFailure::transient(std::move(message));
    return UploadFailure::permanent(std::move(message));
}

UploadFailure unreadable_file(const std::filesystem::path& path, std::string_view reason) {
    return UploadFailure::permanent(fmt::format("{} can't be read ({})", base::escaped_path(path), reason));
}

UploadFailure file_reads_differently(const std::filesystem::path& path) {
    return UploadFailure::permanent(
        fmt::format("{} reads differently from the transfer's checksum", base::escaped_path(path)));
}

}  // namespace reelwarden::cloud
