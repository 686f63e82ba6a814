/*
 * Sends signed S3 requests and gives back either a 2xx answer or an error whose status is set only
 * when the provider answered. s3_request does the work: it builds the address, signs, sends
 * through the client's agent, logs the exchange and reads code and message from the XML body. The
 * HEAD and abort calls build on it and turn certain refusals into ordinary results, such as no
 * object or already gone. The remaining functions classify an error or find words for it.
 */
#include "cloud/s3.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include "base/logging.h"
#include "base/text.h"
#include "cloud/provider_clock.h"
#include "cloud/s3_xml.h"

namespace reelwarden::cloud {
namespace {

constexpr std::string_view empty_payload_hash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// A pair with an empty value is written without an equals sign: partNumber 3 followed by an empty
// uploads gives "?partNumber=3&uploads".
std::string url_query(const std::vector<QueryPair>& query) {
    std::string out;
    for (const auto& [name, value] : query) {
        out += out.empty() ? '?' : '&';
        out += sigv4_uri_encode(name, false);
        if (!value.empty()) out += '=' + sigv4_uri_encode(value, false);
    }
    return out;
}

// A line break would end the header line early and turn the rest of the value into another header,
// and a colon would end the name too soon. An empty value is allowed, an empty name is not.
bool is_sendable_header(const HeaderPair& header) {
    const auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    return !header.first.empty() && std::none_of(header.first.begin(), header.first.end(), bad) &&
           header.first.find(':') == std::string::npos && std::none_of(header.second.begin(), header.second.end(), bad);
}

bool is_plain_header_value(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

// Header names are case-insensitive in HTTP, so they are lowercased here and looked up in lower
// case elsewhere. A value with anything but printable ASCII and tabs becomes empty while its name
// stays, and a repeated header keeps its last value.
std::map<std::string, std::string> header_map(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::map<std::string, std::string> map;
    for (const auto& [name, value] : headers)
        map[base::text::ascii_lower(name)] = is_plain_header_value(value) ? value : "";
    return map;
}

// The query as the debug record shows it: values only of upload and part pairs, nothing encoded.
std::string logged_query(const std::vector<QueryPair>& query) {
    std::string out;
    for (const auto& [name, value] : query) {
        out += out.empty() ? '?' : '&';
        out += name;
        if (name.find("upload") != std::string::npos || name.find("part") != std::string::npos) out += '=' + value;
    }
    return out;
}

// Counts characters, not bytes: each round takes one byte and then the continuation bytes
// (10xxxxxx) after it, so valid text is not cut inside a character. For "aé€" and a count of 2 the
// result is 3 bytes long.
std::string first_characters(std::string_view utf8, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < utf8.size() && seen < count; ++seen) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(utf8.substr(0, end));
}

void log_exchange(std::string_view method, std::string_view path, const std::vector<QueryPair>& query, std::size_t sent,
                  std::uint16_t status, const std::map<std::string, std::string>& headers, std::string_view body) {
    const auto log = base::logging::get("reelwarden::cloud::s3");
    // Asked first so that no text is put together when debug logging is off.
    if (!log->should_log(spdlog::level::debug)) return;
    const std::string body_part = body.empty() ? "" : ": " + first_characters(body, 300);
    log->debug("S3 {} {}{} ({} bytes) → {}{}", method, path, logged_query(query), sent, status, body_part);
    std::string listed;
    for (const auto& [name, value] : headers) {
        if (name != "etag" && name != "content-length" && !name.starts_with("x-amz-meta-") &&
            !name.starts_with("x-amz-version") && !name.starts_with("x-bz-"))
            continue;
        if (!listed.empty()) listed += " · ";
        listed += fmt::format("{}: {}", name, value);
    }
    if (!listed.empty()) log->debug("S3   {}", listed);
}

// Gives 0 for a length that is absent, malformed or too large for 64 bits, the same as for an
// empty object. from_chars accepts no plus sign, so "+42" has it removed first and gives 42.
std::uint64_t content_length(const std::map<std::string, std::string>& headers) {
    const auto found = headers.find("content-length");
    if (found == headers.end()) return 0;
    std::string_view text = found->second;
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

// A refusal from a provider whose clock is far from ours says so: the signature is then out of date, and
// the answer alone (a HEAD's has no body) would not tell why.
void add_clock_note(S3Error& error, const std::map<std::string, std::string>& headers,
                    std::chrono::system_clock::time_point answered_at) {
    const auto date = headers.find("date");
    if (date == headers.end()) return;
    const auto provider = http_date(date->second);
    if (!provider) return;
    const auto note = clock_off_text(answered_at, *provider);
    if (!note) return;
    // "Access Denied" becomes "Access Denied (the computer's clock is 20 minutes behind the
    // provider's)"; without a message the note stands alone.
    error.message = error.message.empty() ? *note : fmt::format("{} ({})", error.message, *note);
}

}  // namespace

S3Response s3_request(const S3Client& client, std::string_view method, std::string_view key,
                      const std::vector<QueryPair>& query, const std::vector<HeaderPair>& extra_headers,
                      std::string_view body) {
    const std::string encoded_key = sigv4_uri_encode(key, true);
    std::string host;
    std::string path;
    // For bucket "media" and key "a/b.mov" the virtual-hosted form puts "media." before the host
    // and uses the path "/a/b.mov"; the other form keeps the host and uses "/media/a/b.mov". With
    // an empty key the latter is just "/media", which addresses the bucket itself.
    if (client.virtual_hosted) {
        host = client.bucket + "." + client.host;
        path = "/" + encoded_key;
    } else {
        host = client.host;
        path = "/" + sigv4_uri_encode(client.bucket, false);
        if (!encoded_key.empty()) path += "/" + encoded_key;
    }
    const std::string payload_hash = body.empty() ? std::string(empty_payload_hash) : hex_lower(sha256(body));
    // Taken once, because the x-amz-date header and the signature must carry the same time.
    const std::string request_time = sigv4_request_time(std::chrono::system_clock::now());

    if (!std::all_of(extra_headers.begin(), extra_headers.end(), is_sendable_header))
        return std::unexpected(
            S3Error{.code = {}, .message = "a header name or value holds a line break", .status = {}});

    SigningRequest signing{
        .method = std::string(method),
        .path = path,
        .query = query,
        .headers = {{"host", host}, {"x-amz-content-sha256", payload_hash}, {"x-amz-date", request_time}},
        .payload_hash = payload_hash,
        .request_time = request_time,
        .region = client.region,
        .key_id = client.key_id,
        .secret = client.secret};
    // The extra headers are signed here and added to the request below. Both lists need the same
    // ones: the provider recomputes the signature from what it receives, and a header signed but
    // not sent makes it differ.
    signing.headers.insert(signing.headers.end(), extra_headers.begin(), extra_headers.end());
    const Signature signature = sigv4_sign(signing);

    HttpRequest request{.method = std::string(method),
                        .url = fmt::format("{}://{}{}", client.scheme, host, path) + url_query(query),
                        .headers = {{"x-amz-content-sha256", payload_hash},
                                    {"x-amz-date", request_time},
                                    {"authorization", signature.authorization}},
                        .body = body};
    request.headers.insert(request.headers.end(), extra_headers.begin(), extra_headers.end());

    auto sent = client.agent->send(request);
    // Both failures leave the status empty, which is how is_final_answer and http_error_text
    // recognise that no HTTP answer came. A request that could not be built keeps its plain
    // description, as it never reached the provider.
    if (!sent) {
        if (sent.error().kind == HttpFaultKind::not_built)
            return std::unexpected(S3Error{.code = {}, .message = sent.error().description, .status = {}});
        return std::unexpected(
            S3Error{.code = {},
                    .message = fmt::format("no answer from {} ({})", client.host, sent.error().description),
                    .status = {}});
    }
    HttpAnswer& answer = *sent;
    // A complete body that is not UTF-8 is dropped before the log and the XML reader get it. A
    // body cut short may end in the middle of a character, so it is not judged this way.
    if (answer.body_complete && !base::text::is_valid_utf8(answer.body)) answer.body.clear();
    auto headers = header_map(answer.headers);
    // Has to run before the success return below, which moves the headers and the body away.
    log_exchange(method, path, query, body.size(), answer.status, headers, answer.body);

    if (answer.status >= 200 && answer.status <= 299)
        return S3Answer{.status = answer.status, .headers = std::move(headers), .body = std::move(answer.body)};
    S3Error error{.code = xml_text_at(answer.body, {"Error", "Code"}).value_or(""),
                  .message = xml_text_at(answer.body, {"Error", "Message"}).value_or(""),
                  .status = answer.status};
    add_clock_note(error, headers, std::chrono::system_clock::now());
    return std::unexpected(std::move(error));
}

std::expected<std::optional<ObjectHead>, S3Error> s3_head_object(const S3Client& client, std::string_view key) {
    auto answer = s3_request(client, "HEAD", key, {}, {}, {});
    if (!answer) {
        // A 404 is a valid result here, an empty optional; every other refusal stays an error.
        if (answer.error().status == 404) return std::nullopt;
        return std::unexpected(std::move(answer.error()));
    }
    ObjectHead head{.size = content_length(answer->headers), .meta = {}};
    constexpr std::string_view prefix = "x-amz-meta-";
    // The names are already in lower case, so "X-Amz-Meta-Owner" arrives as "x-amz-meta-owner" and
    // is stored under "owner".
    for (const auto& [name, value] : answer->headers)
        if (name.starts_with(prefix)) head.meta.emplace(name.substr(prefix.size()), value);
    return head;
}

std::expected<AbortAnswer, S3Error> s3_abort_multipart(const S3Client& client, std::string_view key,
                                                       std::string_view upload_id) {
    auto answer = s3_request(client, "DELETE", key, {{"uploadId", std::string(upload_id)}}, {}, {});
    if (answer) return AbortAnswer::Aborted;
    // An upload that no longer exists is what the abort was after, so it counts as a result and
    // aborting twice does no harm.
    if (answer.error().status == 404 || answer.error().code == "NoSuchUpload") return AbortAnswer::AlreadyGone;
    if (is_not_supported(answer.error())) return AbortAnswer::NotSupported;
    return std::unexpected(std::move(answer.error()));
}

// True for a success and for a 4xx refusal. A 503, or an error without a status because no answer
// came, is not final.
bool is_final_answer(const S3Response& answer) {
    return answer || (answer.error().status && *answer.error().status >= 400 && *answer.error().status < 500);
}

bool is_not_supported(const S3Error& error) {
    // An empty status compares unequal to both numbers, so an error without one can match only by
    // its code.
    return error.status == 405 || error.status == 501 || error.code == "MethodNotAllowed" ||
           error.code == "NotImplemented";
}

S3Error with_status_reason(S3Error error) {
    // Words are supplied only for an error that has none. A clock note counts as a message, so a
    // 403 caused by a wrong clock is not blamed on the keys.
    if (!error.code.empty() || !error.message.empty()) return error;
    if (error.status == 301 || error.status == 400)
        error.message = "the bucket is in another region: check the address";
    else if (error.status == 403)
        error.message = "the keys don't give access to this bucket";
    else if (error.status == 404)
        error.message = "no such bucket at this address";
    return error;
}

// Learns why a HEAD was refused by sending a GET for the same key. If HEAD gave 403 and the GET
// gives 403 with a code, the GET's error is returned. If the GET succeeds, has another status or
// brings no code, the HEAD's own error is kept and worded by its status.
S3Error head_refusal_reason(const S3Client& client, std::string_view key, S3Error error) {
    // A HEAD's refusal carries no code; its only message is a note on the clock, which the read's refusal
    // carries as well, with the provider's code.
    if (!error.status || *error.status < 400 || *error.status > 499 || !error.code.empty()) return error;
    // Reads one byte and changes nothing; only a refusal of the same kind, with its body, is wanted.
    auto read = s3_request(client, "GET", key, {}, {{"range", "bytes=0-0"}}, {});
    if (!read && read.error().status == error.status && !read.error().code.empty()) return std::move(read.error());
    return with_status_reason(std::move(error));
}

// Gives "NoSuchBucket (HTTP 404): text" with a code and a message, "HTTP 503" with neither, and
// the bare message when no answer came.
std::string http_error_text(const S3Error& error) {
    if (!error.status) return error.message;
    const std::string message_part = error.message.empty() ? "" : ": " + error.message;
    if (!error.code.empty()) return fmt::format("{} (HTTP {}){}", error.code, *error.status, message_part);
    return fmt::format("HTTP {}{}", *error.status, message_part);
}

}  // namespace reelwarden::cloud
