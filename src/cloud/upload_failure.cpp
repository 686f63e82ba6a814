#include "cloud/upload_failure.h"

namespace reelwarden::cloud {

UploadFailure classify_upload_error(const S3Error& error) {
    std::string message = http_error_text(error);
    if (!error.status || *error.status == 408 || *error.status == 429 || *error.status >= 500)
        return UploadFailure::transient(std::move(message));
    return UploadFailure::permanent(std::move(message));
}

}  // namespace reelwarden::cloud
