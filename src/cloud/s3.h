#pragma once
// Signed S3 REST requests and the object operations outside the upload flows.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/s3_client.h"
#include "cloud/sigv4.h"

namespace reelwarden::cloud {

// An answer with a status from 200 to 299.
struct S3Answer {
    std::uint16_t status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;                            // empty for HEAD and for an unreadable body
    bool operator==(const S3Answer&) const = default;
};

struct S3Error {
    std::string code;  // the provider's error code, empty when none
    std::string message;
    std::optional<std::uint16_t> status;  // absent when no answer came
    bool operator==(const S3Error&) const = default;
};

using S3Response = std::expected<S3Answer, S3Error>;

// One request signed with AWS Signature Version 4; retries nothing. `key` has no leading "/"; the empty
// key names the bucket; the extra headers (an object's metadata) are sent as given and signed.
// Blocks its thread; safe to call from several threads with one client.
S3Response s3_request(const S3Client& client, std::string_view method, std::string_view key,
                      const std::vector<QueryPair>& query, const std::vector<HeaderPair>& extra_headers,
                      std::string_view body);

struct ObjectHead {
    std::uint64_t size = 0;
    std::map<std::string, std::string> meta;  // "x-amz-meta-" headers without the prefix
    bool operator==(const ObjectHead&) const = default;
};

// None when no such object exists (404).
std::expected<std::optional<ObjectHead>, S3Error> s3_head_object(const S3Client& client, std::string_view key);

// How a provider answered the abort of a multipart upload, when it did not refuse it.
enum class AbortAnswer {
    Aborted,       // the upload and its parts are gone
    AlreadyGone,   // no such upload (404, NoSuchUpload): completed or aborted before
    NotSupported,  // the provider aborts no uploads (405, 501): its parts may stay
};

std::expected<AbortAnswer, S3Error> s3_abort_multipart(const S3Client& client, std::string_view key,
                                                       std::string_view upload_id);

// The provider does not offer the operation at all (405 MethodNotAllowed, 501 NotImplemented), so asking
// again changes nothing.
bool is_not_supported(const S3Error& error);

// The provider answered, and the request is done with: a success, or a refusal of the request itself (4xx).
// No answer, or a server error (5xx), leaves open whether it may still be carried out.
bool is_final_answer(const S3Response& answer);

// "Code (HTTP 403): message", "HTTP 404", or the message alone when no answer came.
std::string http_error_text(const S3Error& error);

// A refusal that says nothing of itself (a HEAD's answer has no body) gets the sentence its status means,
// "the keys don't give access to this bucket" for a 403; one with a reason (the clock note) keeps it.
S3Error with_status_reason(S3Error error);

// A HEAD of `key` refused (4xx) without a reason: the same object read for one byte, refused alike, carries the
// provider's code and message; when that gives none, with_status_reason.
S3Error head_refusal_reason(const S3Client& client, std::string_view key, S3Error error);

}  // namespace reelwarden::cloud
