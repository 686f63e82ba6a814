#pragma once
// libcurl's functions, from the library loaded with the first request: it brings some thirty libraries of
// its own (TLS, Kerberos, LDAP and more), which a program that uploads nothing never has to load.
#include <curl/curl.h>

#include <expected>
#include <string>

namespace reelwarden::cloud {

// Every libcurl function the program calls.
#define REELWARDEN_CURL_FUNCTIONS(X) \
    X(curl_global_init)              \
    X(curl_easy_init)                \
    X(curl_easy_cleanup)             \
    X(curl_easy_reset)               \
    X(curl_easy_setopt)              \
    X(curl_easy_perform)             \
    X(curl_easy_getinfo)             \
    X(curl_easy_strerror)            \
    X(curl_slist_append)             \
    X(curl_slist_free_all)

struct CurlLibrary {
#define REELWARDEN_CURL_POINTER(name) decltype(&::name) name = nullptr;
    REELWARDEN_CURL_FUNCTIONS(REELWARDEN_CURL_POINTER)
#undef REELWARDEN_CURL_POINTER
};

// libcurl, loaded and initialised on the first call and kept for the run, or why it could not be. Safe from
// any thread.
const std::expected<CurlLibrary, std::string>& load_curl();

}  // namespace reelwarden::cloud
