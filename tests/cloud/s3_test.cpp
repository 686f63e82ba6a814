/*
 * Runs the S3 request code against small HTTP servers inside the test process and compares what
 * arrived on the wire with what was asked for. Canned replies drive the other direction: statuses,
 * headers and XML bodies must turn into results or S3Error values, and those into the text a user
 * reads. Signatures are compared with botocore, which signs the request again from the host,
 * target and time the server received; those tests are skipped where python3 cannot import it. The
 * last tests need no server and check the error wording and the XML reading and escaping directly.
 */
#include "cloud/s3.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>

#include "cloud/s3_client.h"
#include "base/xml_escape.h"
#include "cloud/s3_xml.h"
#include "settings/cloud_account.h"
#include "support/command_output.h"
#include "support/stub_http.h"
#include "support/test_support.h"

namespace reelwarden::cloud {
namespace {

using testing::StubHttpServer;
using testing::StubReply;
using testing::StubRequest;

// Fills the client by hand instead of through S3Client::create, so these tests do not depend on
// how endpoints are read. Virtual hosting needs the name localhost, because the bucket becomes a
// label in front of the host and a numeric address cannot take one. The key id, secret and region
// must equal those handed to the signing script below, or the signatures differ.
S3Client client_for(std::uint16_t port, bool virtual_hosted = false, std::string bucket = "bkt") {
    S3Client client;
    client.scheme = "http";
    client.host = (virtual_hosted ? "localhost:" : "127.0.0.1:") + std::to_string(port);
    client.bucket = std::move(bucket);
    client.region = "us-east-1";
    client.key_id = "AKIDTEST";
    client.secret = "secret/with+chars";
    client.virtual_hosted = virtual_hosted;
    return client;
}

StubReply ok(std::string body = {}) { return StubReply{.status = 200, .headers = {}, .body = std::move(body)}; }

TEST(S3Request, BuildsPathsAndUrlsAsSent) {
    StubHttpServer server([](const StubRequest&) { return ok(); });
    struct Case {
        std::string key;
        std::vector<QueryPair> query;
        std::string bucket, target;
    };
    // In a key, the slash and tilde stay while a blank becomes %20 and é its two UTF-8 bytes,
    // %C3%A9. In a bucket name the slash is encoded too, since it would otherwise split the name
    // into two path segments. An empty query value is sent as the bare name without "=", and the
    // pairs keep the order given.
    const std::vector<Case> cases = {
        {"", {}, "bkt", "/bkt"},
        {"a b/é~x.mov", {}, "bkt", "/bkt/a%20b/%C3%A9~x.mov"},
        {"k",
         {{"uploadId", "id with space"}, {"partNumber", "2"}},
         "bkt",
         "/bkt/k?uploadId=id%20with%20space&partNumber=2"},
        {"k", {{"uploads", ""}}, "bkt", "/bkt/k?uploads"},
        {"k", {}, "odd/bucket", "/odd%2Fbucket/k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // One server serves the whole loop and its list of requests keeps growing, so each case
        // checks for exactly one more and then looks at the last.
        const auto before = server.requests().size();
        ASSERT_TRUE(s3_request(client_for(server.port(), false, c.bucket), "GET", c.key, c.query, {}, ""));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().target, c.target);
    }
}

// With the bucket in the host name, the path must not repeat it: an empty key gives "/" and dir/f
// gives "/dir/f".
TEST(S3Request, VirtualHostedPutsBucketInFrontOfHost) {
    StubHttpServer server([](const StubRequest&) { return ok(); });
    ASSERT_TRUE(s3_request(client_for(server.port(), true), "GET", "", {}, {}, ""));
    ASSERT_TRUE(s3_request(client_for(server.port(), true), "GET", "dir/f", {}, {}, ""));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/");
    EXPECT_EQ(requests[0].headers.at("host"), "bkt.localhost:" + std::to_string(server.port()));
    EXPECT_EQ(requests[1].target, "/dir/f");
}

TEST(S3Request, SendsOnlyTheSignedHeadersAndTheBody) {
    StubHttpServer server([](const StubRequest&) { return ok(); });
    const std::string body = "part bytes";
    // The header name is given in mixed case and its value with blanks on both sides, to show that
    // the name is signed in lower case.
    ASSERT_TRUE(
        s3_request(client_for(server.port()), "PUT", "k", {}, {HeaderPair{"X-Amz-Meta-XXH64", "  abc "}}, body));
    ASSERT_TRUE(s3_request(client_for(server.port()), "POST", "k", {{"uploads", ""}}, {}, ""));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const StubRequest& put = requests[0];
    EXPECT_EQ(put.body, body);
    EXPECT_EQ(put.headers.at("content-length"), std::to_string(body.size()));
    EXPECT_EQ(put.headers.at("x-amz-content-sha256"), hex_lower(sha256(body)));
    EXPECT_EQ(put.headers.at("x-amz-meta-xxh64"), "abc ");  // the stub drops leading blanks only
    // curl adds Content-Type or Expect to some uploads by itself; neither may appear here, as the
    // request should carry no header of that kind that the signature leaves out.
    EXPECT_FALSE(put.headers.contains("content-type"));
    EXPECT_FALSE(put.headers.contains("expect"));
    // The comma at the end of the searched text matters: it proves that the list of signed names
    // stops there, in sorted order, with nothing after x-amz-meta-xxh64.
    EXPECT_NE(
        put.headers.at("authorization").find("SignedHeaders=host;x-amz-content-sha256;x-amz-date;x-amz-meta-xxh64,"),
        std::string::npos);
    const StubRequest& post = requests[1];
    // A POST without a body must still state its length as 0, since a server may refuse or wait
    // for a body of unknown length.
    EXPECT_EQ(post.headers.at("content-length"), "0");
    EXPECT_EQ(post.headers.at("x-amz-content-sha256"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_FALSE(post.headers.contains("content-type"));
}

// The same requests, as the server received them, signed again by botocore at the same time.
TEST(S3Request, SignaturesMatchBotocore) {
    // The digit is printed only if the import succeeds; a missing python3 or a missing module
    // leaves the output without it, and the test is skipped.
    if (testing::capture_output("python3 -c 'import botocore; print(1)' 2>/dev/null").find('1') == std::string::npos)
        GTEST_SKIP() << "python3 with botocore is not installed";
    StubHttpServer server([](const StubRequest&) { return ok(); });
    struct Case {
        std::string method, key;
        std::vector<QueryPair> query;
        std::vector<HeaderPair> headers;
        std::string body;
    };
    // The cases aim at places where two signers can disagree: a key that already holds percent
    // signs and must be encoded once more, query pairs given out of alphabetical order, header
    // values with outer blanks, reserved characters in an upload id, and a body of 70000 bytes.
    const std::vector<Case> cases = {
        {"HEAD", "", {}, {}, ""},
        {"PUT", "Day 1/A001 é+clip~1.mov", {}, {{"X-Amz-Meta-Xxh64", " 0123456789abcdef "}}, "hello"},
        {"POST", "k/f.bin", {{"uploads", ""}}, {{"x-amz-meta-xxh64", "fedcba9876543210"}}, ""},
        {"PUT",
         "Day 1/caf%25E9.JPG",
         {},
         {{"x-amz-meta-xxh64", "fedcba9876543210"}, {"X-Amz-Meta-Path", "Day%201/caf%2525E9.JPG"}},
         "hi"},
        {"PUT", "k/f.bin", {{"uploadId", "a b/c=d"}, {"partNumber", "12"}}, {}, std::string(70000, 'x')},
        {"GET", "k/f.bin", {{"uploadId", "2~x"}}, {}, ""},
        {"DELETE", "k/f.bin", {{"uploadId", "z"}}, {}, ""},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(s3_request(client_for(server.port()), c.method, c.key, c.query, c.headers, c.body));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), cases.size());

    // The i-th received request belongs to the i-th case, because the requests are sent one after
    // another. Host, target and time come from what the server saw, while the method, extra
    // headers and body come from the case, so a change made on the way to the wire shows up as a
    // different signature.
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Starts with the received host, then adds the case's own headers as written, which leaves
        // lowering names and trimming values to botocore.
        nlohmann::json headers = {{"host", requests[i].headers.at("host")}};
        for (const auto& [name, value] : cases[i].headers) headers[name] = value;
        // The body travels as hex because JSON text cannot carry arbitrary bytes. The time is the
        // one already sent: signing with a fresh clock reading would give another signature.
        list.push_back({{"method", cases[i].method},
                        {"url", "http://" + requests[i].headers.at("host") + requests[i].target},
                        {"headers", headers},
                        {"body", hex_lower(cases[i].body)},
                        {"time", requests[i].headers.at("x-amz-date")},
                        {"key_id", "AKIDTEST"},
                        {"secret", "secret/with+chars"},
                        {"region", "us-east-1"}});
    }
    testing::TempDir dir;
    testing::write_file(dir / "requests.json", list.dump());
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "botocore_sign.py").string();
    const std::string output = testing::capture_output("python3 '" + script + "' < '" +
                                                       (dir / "requests.json").string() + "'");
    std::vector<std::string> expected;
    // Takes one signature per line; text after the last line break would be dropped, so the script
    // has to end each line with one.
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        expected.push_back(output.substr(start, end - start));
    // Must hold before the loop below indexes expected by case number. On failure it prints the
    // raw output, where a script that stopped early can be recognised.
    ASSERT_EQ(expected.size(), cases.size()) << output;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].method + " " + cases[i].key);
        EXPECT_EQ(requests[i].headers.at("authorization"), expected[i]);
    }
}

// An endpoint written with its scheme's own port ("http://host:80"): curl sends the Host header without
// the port, and the request is signed for exactly that host, as botocore signs it from what arrived.
TEST(S3Request, AnEndpointWithItsDefaultPortIsSignedForTheHostSent) {
    if (testing::capture_output("python3 -c 'import botocore; print(1)' 2>/dev/null").find('1') == std::string::npos)
        GTEST_SKIP() << "python3 with botocore is not installed";
    // A loopback address of this test's own, so port 80 is free even while other tests run.
    StubHttpServer server([](const StubRequest&) { return ok(); }, "127.19.0.1", 80);
    // Binding can fail for lack of rights, which says nothing about the signing code, so the test
    // is skipped rather than failed.
    if (!server.listening()) GTEST_SKIP() << "port 80 of 127.19.0.1 cannot be bound (it needs root)";
    const settings::CloudAccount account{.id = "a1",
                                         .provider = settings::CloudProvider::S3Compatible,
                                         .label = "L",
                                         .endpoint = "http://127.19.0.1:80",
                                         .bucket = "bkt",
                                         .path = "",
                                         .key_id = "AKIDTEST",
                                         .connected = true};
    // Goes through S3Client::create, unlike client_for, because removing the port happens there.
    ASSERT_TRUE(s3_request(S3Client::create(account, "secret/with+chars"), "PUT", "Day 1/clip.mov", {}, {}, "hello"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const StubRequest& sent = requests[0];
    EXPECT_EQ(sent.headers.at("host"), "127.19.0.1");
    // A list of one object, the same shape the test above feeds to the script.
    const nlohmann::json list = {{{"method", "PUT"},
                                  {"url", "http://" + sent.headers.at("host") + sent.target},
                                  {"headers", {{"host", sent.headers.at("host")}}},
                                  {"body", hex_lower(sent.body)},
                                  {"time", sent.headers.at("x-amz-date")},
                                  {"key_id", "AKIDTEST"},
                                  {"secret", "secret/with+chars"},
                                  {"region", "us-east-1"}}};
    testing::TempDir dir;
    testing::write_file(dir / "requests.json", list.dump());
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / "botocore_sign.py").string();
    const std::string output = testing::capture_output("python3 '" + script + "' < '" +
                                                       (dir / "requests.json").string() + "'");
    // Compares the whole output, line break included, so an extra line from the script would fail
    // the test too.
    EXPECT_EQ(sent.headers.at("authorization") + "\n", output);
}

// A scheme written in capitals is still plain HTTP: the request reaches a server that speaks no TLS.
TEST(S3Request, AnUpperCaseSchemeIsSpokenToInPlainHttp) {
    StubHttpServer server([](const StubRequest&) { return ok(); });
    const settings::CloudAccount account{.id = "a1",
                                         .provider = settings::CloudProvider::S3Compatible,
                                         .label = "L",
                                         .endpoint = "HTTP://127.0.0.1:" + std::to_string(server.port()),
                                         .bucket = "bkt",
                                         .path = "",
                                         .key_id = "AKIDTEST",
                                         .connected = true};
    // If the capitals were not recognised as http, the client would open with a TLS handshake,
    // which this server cannot answer, and no request would be recorded.
    const auto answer = s3_request(S3Client::create(account, "secret"), "PUT", "clip.mov", {}, {}, "hello");
    EXPECT_TRUE(answer) << (answer ? "" : http_error_text(answer.error()));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "hello");
}

TEST(S3Request, ErrorStatusesBecomeS3Errors) {
    struct Case {
        StubReply reply;
        S3Error expected;
    };
    // Entities are decoded exactly once: "&amp;amp;" becomes "&amp;" and not "&". A body that is
    // empty or no XML leaves code and message empty but keeps the status, a 301 counts as an error
    // like the rest, and of two Code elements the first wins.
    const std::vector<Case> cases = {
        {{404,
          {},
          "<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code><Message>a &lt;b&gt; &amp;amp; "
          "&quot;c&quot;</Message></Error>"},
         {"NoSuchKey", "a <b> &amp; \"c\"", 404}},
        {{500, {}, ""}, {"", "", 500}},
        {{500, {}, "not xml at all"}, {"", "", 500}},
        {{301, {{"Location", "http://elsewhere/"}}, ""}, {"", "", 301}},
        {{503, {}, "<Error><Code>SlowDown</Code><Code>Second</Code></Error>"}, {"SlowDown", "", 503}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.status);
        // A new server for each case, so the count of requests below is that of a single call and
        // also shows that a 500 or 503 is not tried again.
        StubHttpServer server([&](const StubRequest&) { return c.reply; });
        const auto answer = s3_request(client_for(server.port()), "GET", "k", {}, {}, "");
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), c.expected);
        EXPECT_EQ(server.requests().size(), 1u) << "redirects are not followed";
    }
}

TEST(S3Request, ReadsHeadersAndLimitsTheBody) {
    StubHttpServer server([](const StubRequest& request) {
        // One byte more than 10 MiB, just enough to be over the limit on a body.
        if (request.path() == "/bkt/big") return ok(std::string(10 * 1024 * 1024 + 1, 'a'));
        if (request.path() == "/bkt/bigerror") return StubReply{500, {}, std::string(11 * 1024 * 1024, '<')};
        return StubReply{
            200, {{"ETag", "\"abc\""}, {"X-Amz-Meta-Odd", "caf\xc3\xa9"}, {"X-Amz-Meta-Tab", "a\tb"}}, "<ok/>"};
    });
    const auto small = s3_request(client_for(server.port()), "GET", "k", {}, {}, "");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body, "<ok/>");
    EXPECT_EQ(small->headers.at("etag"), "\"abc\"");
    // A value with bytes outside ASCII is read as empty, but its name stays in the map, so at()
    // does not throw. A tab inside a value is kept.
    EXPECT_EQ(small->headers.at("x-amz-meta-odd"), "");
    EXPECT_EQ(small->headers.at("x-amz-meta-tab"), "a\tb");
    const auto big = s3_request(client_for(server.port()), "GET", "big", {}, {}, "");
    ASSERT_TRUE(big);
    // Going over the limit does not make a success fail: the status stays 200 and only the body is
    // lost. A caller that needs the body must therefore be ready for an empty one.
    EXPECT_EQ(big->status, 200);
    EXPECT_EQ(big->body, "");
    const auto big_error = s3_request(client_for(server.port()), "GET", "bigerror", {}, {}, "");
    ASSERT_FALSE(big_error);
    // The same limit on an error answer leaves code and message empty, and the status alone tells
    // what happened.
    EXPECT_EQ(big_error.error(), (S3Error{"", "", 500}));
}

TEST(S3Request, NoAnswerNamesTheHost) {
    const std::uint16_t port = testing::closed_port();
    const auto answer = s3_request(client_for(port), "GET", "k", {}, {}, "");
    ASSERT_FALSE(answer);
    // No status means that no HTTP answer came at all; this is how a caller tells a network
    // failure from a refusal by the provider.
    EXPECT_FALSE(answer.error().status);
    EXPECT_TRUE(answer.error().message.starts_with("no answer from 127.0.0.1:" + std::to_string(port) + " ("))
        << answer.error().message;
    // Without a status the message stands alone, with no "HTTP" part in front.
    EXPECT_EQ(http_error_text(answer.error()), answer.error().message);
}

TEST(S3Request, RefusesAHeaderWithALineBreakAndSendsNothing) {
    StubHttpServer server([](const StubRequest&) { return ok(); });
    // Sent as it is, the value would end its own line and add x-evil as a header of its own. The
    // bad pair comes second in the list, so checking just the first would not be enough. The
    // refusal comes before anything is sent and, like a network failure, has no status.
    const auto answer = s3_request(client_for(server.port()), "PUT", "k", {},
                                   {HeaderPair{"x-amz-meta-b", "2"}, HeaderPair{"x-amz-meta-a", "1\r\nx-evil: 2"}}, "");
    ASSERT_FALSE(answer);
    EXPECT_FALSE(answer.error().status);
    EXPECT_TRUE(server.requests().empty());
}

TEST(S3HeadObject, ReadsSizeAndMetadata) {
    struct Case {
        StubReply reply;
        std::optional<ObjectHead> expected;
    };
    // Only headers that start with x-amz-meta- become metadata, without that prefix and with the
    // value's case kept, so ETag is left out. A header that is nothing but the prefix gives an
    // empty name, and a length of "+77" is read as 77.
    const std::vector<Case> cases = {
        {{200, {{"Content-Length", "1234"}, {"x-amz-meta-xxh64", "ABCD"}, {"ETag", "\"e\""}}, ""},
         ObjectHead{1234, {{"xxh64", "ABCD"}}}},
        {{200, {{"Content-Length", "+77"}, {"x-amz-meta-", "bare"}}, ""}, ObjectHead{77, {{"", "bare"}}}},
        {{404, {}, ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        StubHttpServer server([&](const StubRequest&) { return c.reply; });
        const auto head = s3_head_object(client_for(server.port()), "k");
        // Two layers: the outer one says whether the question was answered, the inner one whether
        // the object exists. A 404 is thus a success holding nullopt, and a caller must look at
        // both before using the size.
        ASSERT_TRUE(head);
        EXPECT_EQ(*head, c.expected);
        EXPECT_EQ(server.requests().at(0).method, "HEAD");
    }
    // A 403 does not say whether the object exists, so it has to be an error and not nullopt.
    StubHttpServer refused([](const StubRequest&) { return StubReply{403, {}, ""}; });
    const auto head = s3_head_object(client_for(refused.port()), "k");
    ASSERT_FALSE(head);
    EXPECT_EQ(http_error_text(head.error()), "HTTP 403");
}

// A refusal from a provider whose clock is more than 15 minutes from ours says by how much, also for a
// HEAD, whose answer has no body to tell why; a clock a little off, a success or no Date add nothing.
TEST(S3Request, ARefusalSaysHowFarTheComputersClockIsOff) {
    // Writes the current time plus an offset as an HTTP date. The offset moves the provider's
    // clock, so a positive one makes the computer appear behind. gmtime_r is needed since the text
    // claims GMT; local time would add the zone's own offset to the difference.
    const auto date_text = [](std::chrono::system_clock::duration offset) {
        const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + offset);
        std::tm utc{};
        gmtime_r(&at, &utc);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        return std::string(text);
    };
    using namespace std::chrono_literals;
    struct Case {
        std::string method;
        StubReply reply;
        std::string text;
    };
    // Offsets of 10 and 20 minutes lie well to either side of the 15 minute limit, so the moments
    // that pass between building the date and reading the answer cannot change whether a note
    // appears. With no message from the provider the note takes its place after the colon;
    // otherwise it follows the message in brackets. An unreadable date counts as none.
    const Case cases[] = {
        {"HEAD",
         {403, {{"Date", date_text(20min)}}, ""},
         "HTTP 403: the computer's clock is 20 minutes behind the provider's"},
        {"PUT",
         {403,
          {{"Date", date_text(-2h)}},
          "<Error><Code>RequestTimeTooSkewed</Code><Message>Too far.</Message></Error>"},
         "RequestTimeTooSkewed (HTTP 403): Too far. (the computer's clock is about 2 hours ahead of the provider's)"},
        {"HEAD", {403, {{"Date", date_text(10min)}}, ""}, "HTTP 403"},
        {"HEAD", {403, {{"Date", "yesterday"}}, ""}, "HTTP 403"},
        {"HEAD", {403, {}, ""}, "HTTP 403"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StubHttpServer server([&](const StubRequest&) { return c.reply; });
        const auto answer = s3_request(client_for(server.port()), c.method, "k", {}, {}, "");
        ASSERT_FALSE(answer);
        EXPECT_EQ(http_error_text(answer.error()), c.text);
    }
    // An hour off, far over the limit, and still a plain success: the clock is mentioned only when
    // a request was refused.
    StubHttpServer fine([&](const StubRequest&) { return StubReply{200, {{"Date", date_text(1h)}}, ""}; });
    EXPECT_TRUE(s3_request(client_for(fine.port()), "HEAD", "k", {}, {}, ""));
}

// The provider's answer to an abort is told apart: done, gone before, never possible there, or refused.
TEST(S3AbortMultipart, SendsDeleteWithTheUploadIdAndTellsTheAnswers) {
    struct Case {
        StubReply reply;
        std::expected<AbortAnswer, S3Error> answer;
    };
    // The first four replies count as answers and not as errors, so a caller cleaning up can treat
    // a vanished upload as finished. A 501 is enough for NotSupported even without a body, while
    // 403 and 500 stay errors, as the upload may still exist.
    const Case cases[] = {
        {{204, {}, ""}, AbortAnswer::Aborted},
        {{404, {}, "<Error><Code>NoSuchUpload</Code></Error>"}, AbortAnswer::AlreadyGone},
        {{405, {}, "<Error><Code>MethodNotAllowed</Code></Error>"}, AbortAnswer::NotSupported},
        {{501, {}, ""}, AbortAnswer::NotSupported},
        {{403, {}, "<Error><Code>AccessDenied</Code><Message>no</Message></Error>"},
         std::unexpected(S3Error{"AccessDenied", "no", 403})},
        {{500, {}, ""}, std::unexpected(S3Error{"", "", 500})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.status);
        StubHttpServer server([&](const StubRequest&) { return c.reply; });
        EXPECT_EQ(s3_abort_multipart(client_for(server.port()), "a/b.mov", "up/1"), c.answer);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "DELETE");
        // The slash in the upload id is encoded as %2F because it is a query value; the slash in
        // the key stays, since it separates path segments.
        EXPECT_EQ(requests[0].target, "/bkt/a/b.mov?uploadId=up%2F1");
    }
}

TEST(HttpErrorText, ShowsCodeStatusAndMessage) {
    struct Case {
        S3Error error;
        std::string_view text;
    };
    // Parts that are empty are left out together with their punctuation. The case with status 200
    // matters because S3 can report a failure inside the body of an answer that began as a
    // success.
    for (const Case& c : {Case{{"AccessDenied", "Access Denied", 403}, "AccessDenied (HTTP 403): Access Denied"},
                          Case{{"", "", 404}, "HTTP 404"},
                          Case{{"", "no such bucket at this address", 404}, "HTTP 404: no such bucket at this address"},
                          Case{{"InternalError", "", 200}, "InternalError (HTTP 200)"},
                          Case{{"", "no answer from h (refused)", std::nullopt}, "no answer from h (refused)"}}) {
        EXPECT_EQ(http_error_text(c.error), c.text);
    }
}

// What searching the text for "<Tag>" got wrong: references, CDATA, prefixes, and tags of other elements.
TEST(S3Xml, ReadsAnswersByElementPath) {
    struct Case {
        std::string_view name, document;
        std::optional<std::string> code;
    };
    // The path is matched from the root down through direct children, so a Code inside Message or
    // Details is not taken. Prefixes and default namespaces do not count. References are decoded
    // once: "&amp;lt;" gives "&lt;" and "&#x41;" gives A. An empty element yields an empty text,
    // but a missing one, or a document that breaks off, yields nullopt.
    const Case cases[] = {
        {"plain", "<Error><Code>SlowDown</Code></Error>", "SlowDown"},
        {"first of two", "<Error><Code>One</Code><Code>Two</Code></Error>", "One"},
        {"declaration and blanks", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>X</Code>\n</Error>",
         "X"},
        {"character references", "<Error><Code>Bad&#13;&#x41;&amp;lt;</Code></Error>", "Bad\rA&lt;"},
        {"CDATA", "<Error><Code><![CDATA[a<b>&c]]></Code></Error>", "a<b>&c"},
        {"namespace prefix",
         "<s3:Error xmlns:s3=\"http://s3.amazonaws.com/doc/2006-03-01/\"><s3:Code>P</s3:Code></s3:Error>", "P"},
        {"default namespace", "<Error xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Code>N</Code></Error>", "N"},
        {"attribute", "<Error><Code kind=\"x\">A</Code></Error>", "A"},
        {"nested in another element", "<Error><Message><Code>inner</Code></Message><Code>outer</Code></Error>",
         "outer"},
        {"only nested", "<Error><Details><Code>inner</Code></Details></Error>", std::nullopt},
        {"other root", "<Result><Code>C</Code></Result>", std::nullopt},
        {"empty element", "<Error><Code/></Error>", ""},
        {"not closed", "<Error><Code>open", std::nullopt},
        {"not xml", "not xml at all", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xml_text_at(c.document, {"Error", "Code"}), c.code);
    }
}

TEST(S3Xml, ReadsEachPartOfAListingOnItsOwn) {
    const std::string listing =
        "<ListPartsResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Bucket>b</Bucket>"
        "<Part><PartNumber>1</PartNumber><ETag>&quot;e1&quot;</ETag></Part>"
        "<Part><PartNumber>2</PartNumber></Part>"
        "<Part><ETag><![CDATA[\"e3\"]]></ETag><PartNumber>3</PartNumber></Part></ListPartsResult>";
    // The second part has no ETag, so its map lacks that name instead of borrowing the one from
    // the third. The order of the children does not matter either: the third part lists its ETag
    // first and reads the same.
    const std::vector<std::map<std::string, std::string>> parts = {
        {{"PartNumber", "1"}, {"ETag", "\"e1\""}}, {{"PartNumber", "2"}}, {{"PartNumber", "3"}, {"ETag", "\"e3\""}}};
    EXPECT_EQ(xml_records_at(listing, {"ListPartsResult", "Part"}), parts);
}

TEST(S3Xml, EscapesRequestText) {
    EXPECT_EQ(base::xml_escaped("\"a&b<c>\""), "&quot;a&amp;b&lt;c&gt;&quot;");
    // A round trip with text that already looks escaped: the ampersand of "&quot;" must itself be
    // escaped, or reading it back would give a quotation mark instead of the original characters.
    EXPECT_EQ(xml_text_at("<Error><Code>" + base::xml_escaped("&quot;x&amp;<>") + "</Code></Error>", {"Error", "Code"}),
              "&quot;x&amp;<>");
}

}  // namespace
}  // namespace reelwarden::cloud
