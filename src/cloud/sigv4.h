#pragma once
// AWS Signature Version 4 for S3 ("AWS4-HMAC-SHA256", service "s3"), with a signed payload hash.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelwarden::cloud {

using HeaderPair = std::pair<std::string, std::string>;
using QueryPair = std::pair<std::string, std::string>;

// Percent-encodes byte by byte: unreserved characters pass, "/" passes only with `keep_slash`.
std::string sigv4_uri_encode(std::string_view text, bool keep_slash);

// Two lower-case hexadecimal digits per byte.
std::string hex_lower(std::string_view bytes);

// SHA-256 of `data`, 32 raw bytes.
std::string sha256(std::string_view data);

// HMAC over SHA-256 (RFC 2104), 32 raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view data);

// The request time as "%Y%m%dT%H%M%SZ" in UTC.
std::string sigv4_request_time(std::chrono::system_clock::time_point now);

struct SigningRequest {
    std::string method;               // "GET", "PUT", ... in capitals
    std::string path;                 // already encoded, starting with "/"
    std::vector<QueryPair> query;     // raw names and values, in any order
    std::vector<HeaderPair> headers;  // every header to sign, host included, as given
    std::string payload_hash;         // hex of the body's SHA-256
    std::string request_time;         // "%Y%m%dT%H%M%SZ"
    std::string region;
    std::string key_id;
    std::string secret;
};

struct Signature {
    std::string canonical_request;
    std::string string_to_sign;
    std::string signed_headers;  // "host;x-amz-content-sha256;x-amz-date"
    std::string authorization;   // the value of the Authorization header; never logged
};

// Signs one request; recomputes the signing key chain every time.
Signature sigv4_sign(const SigningRequest& request);

}  // namespace reelwarden::cloud
