/*
 * Turns a request into the value of its Authorization header in three steps: a canonical text of
 * the request, a string to sign that holds the text's hash, and an HMAC of that string under a key
 * derived from the secret. The server rebuilds the same text from what it receives, so one byte of
 * difference in encoding, order or blanks makes it refuse the request. The functions share no
 * state; all input comes in the SigningRequest.
 */
#include "cloud/sigv4.h"

#include <algorithm>
#include <fmt/format.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include "base/ascii.h"
#include "base/calendar.h"
#include "base/text.h"

namespace reelwarden::cloud {
namespace {

bool is_unreserved(unsigned char c) {
    return base::ascii::is_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string_view trim_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string canonical_query(const std::vector<QueryPair>& query) {
    std::vector<QueryPair> encoded;
    encoded.reserve(query.size());
    for (const auto& [name, value] : query)
        encoded.emplace_back(sigv4_uri_encode(name, false), sigv4_uri_encode(value, false));
    // Sorted after encoding, because encoding can change the order: "a-" comes before "a/", but
    // "a%2F" comes before "a-". Pairs with equal names are ordered by value.
    std::sort(encoded.begin(), encoded.end());
    std::string out;
    for (const auto& [name, value] : encoded) {
        if (!out.empty()) out += '&';
        out += name;
        // The "=" is written for an empty value too: the name "uploads" alone becomes "uploads=".
        out += '=';
        out += value;
    }
    return out;
}

}  // namespace

std::string sigv4_uri_encode(std::string_view text, bool keep_slash) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative for bytes from 0x80 up; as unsigned, the two UTF-8 bytes of
        // "é" become "%C3%A9". The signature needs the digits in capitals.
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c) || (c == '/' && keep_slash))
            out += ch;
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string hex_lower(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) out += fmt::format("{:02x}", static_cast<unsigned char>(c));
    return out;
}

std::string sha256(std::string_view data) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.resize(length);
    return digest;
}

// Every field is padded to a fixed width, 2024-03-05 07:08:09 giving "20240305T070809Z", so that
// sigv4_sign can take the date from the first eight characters.
std::string sigv4_request_time(std::chrono::system_clock::time_point now) {
    const base::CalendarTime utc = base::utc_calendar_time(now);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.year, utc.month, utc.day, utc.hour, utc.minute,
                       utc.second);
}

Signature sigv4_sign(const SigningRequest& request) {
    std::vector<HeaderPair> headers;
    headers.reserve(request.headers.size());
    // Names are lower-cased before the sort: as given, "X-Amz-Date" would come before "host",
    // since capitals sort before small letters.
    for (const auto& [name, value] : request.headers)
        headers.emplace_back(base::text::ascii_lower(name), std::string(trim_blanks(value)));
    std::sort(headers.begin(), headers.end());

    Signature signature;
    std::string canonical_headers;
    for (const auto& [name, value] : headers) {
        canonical_headers += fmt::format("{}:{}\n", name, value);
        if (!signature.signed_headers.empty()) signature.signed_headers += ';';
        signature.signed_headers += name;
    }
    // Each canonical header already ends in a newline, so the one that follows here makes the
    // blank line the format demands before the signed names.
    signature.canonical_request = fmt::format("{}\n{}\n{}\n{}\n{}\n{}", request.method, request.path,
                                              canonical_query(request.query), canonical_headers,
                                              signature.signed_headers, request.payload_hash);

    // Cut from the request time rather than read from a clock, so that the scope and the time
    // agree even around midnight.
    const std::string date = request.request_time.substr(0, 8);
    const std::string scope = fmt::format("{}/{}/s3/aws4_request", date, request.region);
    signature.string_to_sign = fmt::format("AWS4-HMAC-SHA256\n{}\n{}\n{}", request.request_time, scope,
                                           hex_lower(sha256(signature.canonical_request)));

    // Each step's raw 32 bytes are the key of the next, in the order of the scope's parts: date,
    // region, service, terminator. Only the final signature becomes hex.
    const std::string k_date = hmac_sha256("AWS4" + request.secret, date);
    const std::string k_region = hmac_sha256(k_date, request.region);
    const std::string k_service = hmac_sha256(k_region, "s3");
    const std::string k_signing = hmac_sha256(k_service, "aws4_request");
    const std::string signed_hex = hex_lower(hmac_sha256(k_signing, signature.string_to_sign));
    signature.authorization = fmt::format("AWS4-HMAC-SHA256 Credential={}/{}, SignedHeaders={}, Signature={}",
                                          request.key_id, scope, signature.signed_headers, signed_hex);
    return signature;
}

}  // namespace reelwarden::cloud
