/*
 * Checks how the answer to a signed HEAD request on a bucket becomes either success or one line of
 * text to show. A stub server on this computer plays the provider, and the requests it recorded
 * show what was sent. check_bucket is handed the secret, while bucket_check_job looks it up in the
 * keyring first and sends nothing without it.
 */
#include "cloud/bucket_check.h"

#include <gtest/gtest.h>

#include <ctime>

#include "cloud/secrets.h"
#include "support/keyring_session.h"
#include "support/stub_http.h"

namespace reelwarden::cloud {
namespace {

using testing::StubHttpServer;
using testing::StubReply;
using testing::StubRequest;

// The id is also the name under which the keyring test stores the secret, so the two must stay
// equal.
settings::CloudAccount account_at(const std::string& endpoint) {
    settings::CloudAccount account;
    account.id = "acc";
    account.provider = settings::CloudProvider::S3Compatible;
    account.endpoint = endpoint;
    account.bucket = "footage";
    account.key_id = "KEY";
    return account;
}

TEST(BucketCheck, TurnsAnswersIntoOneLine) {
    struct Case {
        int status;
        std::string expected;
    };
    // An empty text stands for success. Both 301 and 400 are read as a wrong region, and a status
    // without a known meaning, such as 503, is shown as the bare number.
    for (const Case& c : {Case{200, ""}, Case{301, "HTTP 301: the bucket is in another region: check the address"},
                          Case{400, "HTTP 400: the bucket is in another region: check the address"},
                          Case{403, "HTTP 403: the keys don't give access to this bucket"},
                          Case{404, "HTTP 404: no such bucket at this address"}, Case{503, "HTTP 503"}}) {
        SCOPED_TRACE(c.status);
        StubHttpServer server([&](const StubRequest&) { return StubReply{c.status, {}, ""}; });
        const auto checked = check_bucket(account_at(server.endpoint()), "secret");
        if (c.expected.empty())
            EXPECT_TRUE(checked);
        else
            EXPECT_EQ(checked, std::unexpected(c.expected));
        const auto requests = server.requests();
        // One check sends one request, even after a 503. The assertion also guards the indexing
        // below.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "HEAD");
        EXPECT_EQ(requests[0].target, "/footage");
        // The account names no region, so the signature's scope falls back to us-east-1.
        EXPECT_NE(requests[0].headers.at("authorization").find("/us-east-1/s3/aws4_request"), std::string::npos);
    }
}

// Refused because the computer's clock is off, not because of the keys: the check says so.
TEST(BucketCheck, ARefusalForAClockThatIsOffSaysSo) {
    // A provider whose clock is 20 minutes ahead means that this computer is 20 minutes behind,
    // which is how the message puts it.
    const std::time_t ahead = std::time(nullptr) + 20 * 60;
    std::tm utc{};
    gmtime_r(&ahead, &utc);
    char date[64];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    StubHttpServer server([&](const StubRequest&) { return StubReply{403, {{"Date", date}}, ""}; });
    EXPECT_EQ(check_bucket(account_at(server.endpoint()), "secret"),
              std::unexpected(std::string("HTTP 403: the computer's clock is 20 minutes behind the provider's")));
}

TEST(BucketCheck, UnreachableHostNamesTheHostWithoutTheBucket) {
    const std::string port = std::to_string(testing::closed_port());
    settings::CloudAccount account = account_at("http://localhost:" + port);
    account.provider = settings::CloudProvider::AmazonS3;
    const auto checked = check_bucket(account, "secret");
    ASSERT_FALSE(checked);
    // The text must start with the bare host, so a bucket name put in front of localhost would
    // fail here. The reason in the parentheses is left open.
    EXPECT_TRUE(checked.error().starts_with("no answer from localhost:" + port + " (")) << checked.error();
}

TEST(BucketCheck, WithoutAStoredKeySendsNothing) {
    if (!testing::KeyringSession::available()) GTEST_SKIP() << "dbus-daemon, gnome-keyring or secret-tool missing";
    testing::KeyringSession keyring;
    if (!keyring.ready()) GTEST_SKIP() << "gnome-keyring-daemon did not come up on the test bus";
    StubHttpServer server([](const StubRequest&) { return StubReply{200, {}, ""}; });
    // This call has to come before the secret is stored, since the test relies on the keyring
    // holding none for the account.
    EXPECT_EQ(bucket_check_job(account_at(server.endpoint())),
              std::unexpected(std::string("No key saved: Edit… to enter it")));
    EXPECT_TRUE(server.requests().empty());
    ASSERT_TRUE(cloud_secret_store("acc", "secret"));
    EXPECT_TRUE(bucket_check_job(account_at(server.endpoint())));
    // Of the two jobs, the one that found a key reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace reelwarden::cloud
