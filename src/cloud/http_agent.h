#pragma once
// One HTTP(S) agent of an S3 client: libcurl handles reused across requests, safe for several threads.
// libcurl loads with the first request; when it cannot, every request fails as not built, with the reason.
#include <cstdint>
#include <expected>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelwarden::cloud {

struct CurlLibrary;

struct HttpRequest {
    std::string method;  // in capitals; "HEAD" reads no body
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent as given, in this order
    std::string_view body;                                     // sent unchanged, with its Content-Length
};

struct HttpAnswer {
    std::uint16_t status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, names as sent
    std::string body;
    bool body_complete = false;  // false: no body read, too large, or the connection broke while reading
};

enum class HttpFaultKind { not_built, no_answer };

struct HttpFault {
    HttpFaultKind kind = HttpFaultKind::no_answer;
    std::string description;  // libcurl's words; never holds a header value
};

class HttpAgent {
public:
    static constexpr std::size_t body_limit = 10 * 1024 * 1024;
    static constexpr long request_limit_seconds = 600;

    // A request under way when `abandon` is asked to stop ends at once, as one that got no answer.
    explicit HttpAgent(std::stop_token abandon = {});
    ~HttpAgent();
    HttpAgent(const HttpAgent&) = delete;
    HttpAgent& operator=(const HttpAgent&) = delete;

    // One request; blocks until the answer is read or the request failed. Error statuses are answers.
    std::expected<HttpAnswer, HttpFault> send(const HttpRequest& request);

private:
    void* take_handle(const CurlLibrary& curl);
    void give_back(const CurlLibrary& curl, void* handle);

    const std::stop_token abandon_;
    std::mutex idle_lock_;
    std::vector<void*> idle_;  // CURL easy handles, each keeping its own open connections
};

}  // namespace reelwarden::cloud
