#include "cloud/curl_library.h"

#include <gtest/gtest.h>

#include "cloud/http_agent.h"
#include "support/loaded_libraries.h"

namespace reelwarden::cloud {
namespace {

using test::mapped_in_this_process;

// The cloud code brings libcurl with its first request, not with the program nor with an agent made idle.
TEST(CurlLibrary, LoadsWithTheFirstRequestAndOnce) {
    HttpAgent agent;
    EXPECT_FALSE(mapped_in_this_process("libcurl.so."));
    // Nothing listens on port 1: the request fails, after libcurl loaded to send it.
    const auto sent = agent.send({.method = "GET", .url = "http://127.0.0.1:1/", .headers = {}, .body = {}});
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().kind, HttpFaultKind::no_answer) << sent.error().description;
    EXPECT_TRUE(mapped_in_this_process("libcurl.so."));
    const auto& curl = load_curl();
    ASSERT_TRUE(curl) << curl.error();
    EXPECT_EQ(&load_curl(), &curl);
    EXPECT_NE(std::string(curl->curl_easy_strerror(CURLE_OK)), "");
}

}  // namespace
}  // namespace reelwarden::cloud
