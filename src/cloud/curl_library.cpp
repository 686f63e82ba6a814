/*
 * Fills a table of libcurl function pointers from the shared library, starts libcurl, and hands
 * each caller the same stored result.
 */
#include "cloud/curl_library.h"

#include "base/logging.h"
#include "platform/shared_library.h"

namespace reelwarden::cloud {
namespace {

// The major version of libcurl's interface, unchanged since 7.16.
constexpr int curl_interface_major = 4;

std::expected<CurlLibrary, std::string> load_all() {
    const auto library = platform::SharedLibrary::load(
        platform::SharedLibrary::file_name("curl", curl_interface_major));
    if (!library) return std::unexpected(library.error());
    CurlLibrary functions;
#define REELWARDEN_CURL_LOOKUP(name) REELWARDEN_LOAD_FUNCTION(*library, functions, name);
    // The header's list makes both the struct's pointers and these lookups, so a function added
    // there gets both. They come before the start, which already calls through the table.
    REELWARDEN_CURL_FUNCTIONS(REELWARDEN_CURL_LOOKUP)
#undef REELWARDEN_CURL_LOOKUP
    if (const CURLcode code = functions.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        return std::unexpected(std::string("libcurl could not start: ") + functions.curl_easy_strerror(code));
    return functions;
}

}  // namespace

const std::expected<CurlLibrary, std::string>& load_curl() {
    // A failure is kept too: it is logged once, and later calls get the same error without a new
    // attempt.
    static const std::expected<CurlLibrary, std::string> loaded = [] {
        auto result = load_all();
        if (!result)
            base::logging::get("reelwarden::cloud::upload")->error("libcurl could not be loaded: {}", result.error());
        return result;
    }();
    return loaded;
}

}  // namespace reelwarden::cloud
