#include "cloud/http_agent.h"

#include <fmt/format.h>

#include "cloud/curl_library.h"
#include "version.h"

namespace reelwarden::cloud {
namespace {

struct Exchange {
    HttpAnswer answer;
    bool headers_done = false;
    bool body_too_large = false;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line (also after an interim 1xx answer) starts a new header block.
        exchange.answer.headers.clear();
        exchange.headers_done = false;
    } else if (line.empty()) {
        exchange.headers_done = true;
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        exchange.answer.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::size_t length = size * count;
    if (exchange.answer.body.size() + length > HttpAgent::body_limit) {
        exchange.body_too_large = true;
        return 0;  // ends the transfer; the answer itself still counts
    }
    exchange.answer.body.append(data, length);
    return length;
}

// libcurl's progress call, about once a second and whenever data moves: non-zero ends the transfer.
int on_progress(void* abandon, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(abandon)->stop_requested() ? 1 : 0;
}

bool is_building_fault(CURLcode code) {
    return code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_BAD_FUNCTION_ARGUMENT ||
           code == CURLE_NOT_BUILT_IN;
}

}  // namespace

HttpAgent::HttpAgent(std::stop_token abandon) : abandon_(std::move(abandon)) {}

HttpAgent::~HttpAgent() {
    // Handles exist only once libcurl has loaded.
    for (void* handle : idle_) load_curl()->curl_easy_cleanup(static_cast<CURL*>(handle));
}

void* HttpAgent::take_handle(const CurlLibrary& curl) {
    {
        std::lock_guard lock(idle_lock_);
        if (!idle_.empty()) {
            void* handle = idle_.back();
            idle_.pop_back();
            return handle;
        }
    }
    return curl.curl_easy_init();
}

void HttpAgent::give_back(const CurlLibrary& curl, void* handle) {
    // Forgets this request's buffers and callbacks; the handle's open connections stay for the next one.
    curl.curl_easy_reset(static_cast<CURL*>(handle));
    std::lock_guard lock(idle_lock_);
    idle_.push_back(handle);
}

std::expected<HttpAnswer, HttpFault> HttpAgent::send(const HttpRequest& request) {
    const auto& library = load_curl();
    if (!library) return std::unexpected(HttpFault{HttpFaultKind::not_built, library.error()});
    const CurlLibrary& curl = *library;
    if (abandon_.stop_requested()) return std::unexpected(HttpFault{HttpFaultKind::no_answer, "the program is ending"});
    CURL* handle = static_cast<CURL*>(take_handle(curl));
    if (!handle) return std::unexpected(HttpFault{HttpFaultKind::not_built, "cannot create an HTTP handle"});

    Exchange exchange;
    char error_text[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl.curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
    // Nothing besides the signed headers: no Expect (100-continue) and no form content type.
    headers = curl.curl_slist_append(headers, "Expect:");
    headers = curl.curl_slist_append(headers, "Content-Type:");

    curl.curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl.curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(handle, CURLOPT_TIMEOUT, request_limit_seconds);
    curl.curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl.curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);  // the signed path is the path sent
    curl.curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string user_agent = fmt::format("Reelwarden/{}", reelwarden::version);
    curl.curl_easy_setopt(handle, CURLOPT_USERAGENT, user_agent.c_str());
    curl.curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
    curl.curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl.curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
    curl.curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl.curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
    curl.curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    if (abandon_.stop_possible()) {
        curl.curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl.curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
        curl.curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &abandon_);
    }
    if (request.method == "HEAD") {
        curl.curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (request.method == "GET" && request.body.empty()) {
        curl.curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        // The body goes out from memory with an explicit Content-Length, also when it is empty.
        curl.curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl.curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data());
        curl.curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = curl.curl_easy_perform(handle);
    long status = 0;
    curl.curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl.curl_slist_free_all(headers);
    give_back(curl, handle);

    const bool answered = status >= 100 && exchange.headers_done;
    if (code != CURLE_OK && !answered) {
        const std::string description = error_text[0] ? std::string(error_text) : curl.curl_easy_strerror(code);
        const auto kind = is_building_fault(code) ? HttpFaultKind::not_built : HttpFaultKind::no_answer;
        return std::unexpected(HttpFault{kind, description});
    }
    exchange.answer.status = static_cast<std::uint16_t>(status);
    exchange.answer.body_complete = code == CURLE_OK && !exchange.body_too_large && request.method != "HEAD";
    if (!exchange.answer.body_complete) exchange.answer.body.clear();
    return std::move(exchange.answer);
}

}  // namespace reelwarden::cloud
