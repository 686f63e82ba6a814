#include "cloud/sigv4.h"

#include <gtest/gtest.h>

namespace reelwarden::cloud {
namespace {

constexpr std::string_view example_key_id = "AKIAIOSFODNN7EXAMPLE";
constexpr std::string_view example_secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
constexpr std::string_view empty_hash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

std::string signature_of(const Signature& signature) {
    return signature.authorization.substr(signature.authorization.rfind('=') + 1);
}

// The published examples of header-signed S3 requests (bucket "examplebucket", 24 May 2013).
TEST(Sigv4, MatchesPublishedS3Examples) {
    struct Case {
        std::string name, method, path;
        std::vector<QueryPair> query;
        std::vector<HeaderPair> extra;
        std::string payload_hash, signed_headers, signature;
    };
    const std::vector<Case> cases = {
        {"GET object",
         "GET",
         "/test.txt",
         {},
         {{"Range", "bytes=0-9"}},
         std::string(empty_hash),
         "host;range;x-amz-content-sha256;x-amz-date",
         "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        {"PUT object",
         "PUT",
         "/" + sigv4_uri_encode("test$file.text", true),
         {},
         {{"Date", "Fri, 24 May 2013 00:00:00 GMT"}, {"x-amz-storage-class", "REDUCED_REDUNDANCY"}},
         "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072",
         "date;host;x-amz-content-sha256;x-amz-date;x-amz-storage-class",
         "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"},
        {"GET lifecycle",
         "GET",
         "/",
         {{"lifecycle", ""}},
         {},
         std::string(empty_hash),
         "host;x-amz-content-sha256;x-amz-date",
         "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
        {"list objects",
         "GET",
         "/",
         {{"max-keys", "2"}, {"prefix", "J"}},
         {},
         std::string(empty_hash),
         "host;x-amz-content-sha256;x-amz-date",
         "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SigningRequest request{.method = c.method,
                               .path = c.path,
                               .query = c.query,
                               .headers = {{"Host", "examplebucket.s3.amazonaws.com"},
                                           {"x-amz-content-sha256", c.payload_hash},
                                           {"x-amz-date", "20130524T000000Z"}},
                               .payload_hash = c.payload_hash,
                               .request_time = "20130524T000000Z",
                               .region = "us-east-1",
                               .key_id = std::string(example_key_id),
                               .secret = std::string(example_secret)};
        request.headers.insert(request.headers.end(), c.extra.begin(), c.extra.end());
        const Signature signature = sigv4_sign(request);
        EXPECT_EQ(signature.signed_headers, c.signed_headers);
        EXPECT_EQ(signature_of(signature), c.signature);
        EXPECT_EQ(signature.authorization,
                  "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
                  "SignedHeaders=" +
                      c.signed_headers + ", Signature=" + c.signature);
    }
}

TEST(Sigv4, CanonicalRequestSortsQueryAndTrimsHeaders) {
    const Signature signature = sigv4_sign({.method = "PUT",
                                            .path = "/bucket/a%20b",
                                            .query = {{"uploadId", "x y"}, {"partNumber", "2"}, {"uploads", ""}},
                                            .headers = {{"host", "h"},
                                                        {"x-amz-content-sha256", std::string(empty_hash)},
                                                        {"x-amz-date", "20240102T030405Z"},
                                                        {"X-Amz-Meta-XXH64", "  ab  cd \t"}},
                                            .payload_hash = std::string(empty_hash),
                                            .request_time = "20240102T030405Z",
                                            .region = "eu-west-1",
                                            .key_id = "K",
                                            .secret = "S"});
    EXPECT_EQ(signature.canonical_request,
              "PUT\n/bucket/a%20b\npartNumber=2&uploadId=x%20y&uploads=\n"
              "host:h\nx-amz-content-sha256:" +
                  std::string(empty_hash) +
                  "\nx-amz-date:20240102T030405Z\nx-amz-meta-xxh64:ab  cd\n\n"
                  "host;x-amz-content-sha256;x-amz-date;x-amz-meta-xxh64\n" +
                  std::string(empty_hash));
    EXPECT_TRUE(signature.string_to_sign.starts_with(
        "AWS4-HMAC-SHA256\n20240102T030405Z\n20240102/eu-west-1/s3/aws4_request\n"));
}

TEST(Sigv4, UriEncodeKeepsUnreservedAndEncodesBytes) {
    struct Case {
        std::string_view text;
        bool keep_slash;
        std::string_view expected;
    };
    for (const Case& c :
         {Case{"a b/c~d", true, "a%20b/c~d"}, Case{"a b/c~d", false, "a%20b%2Fc~d"}, Case{"é", true, "%C3%A9"},
          Case{"A-Z_a.z~09", false, "A-Z_a.z~09"}, Case{"+=&?%", true, "%2B%3D%26%3F%25"}, Case{"", true, ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sigv4_uri_encode(c.text, c.keep_slash), c.expected);
    }
}

TEST(Sigv4, HashesAndHmacMatchReferenceValues) {
    EXPECT_EQ(hex_lower(sha256("")), empty_hash);
    EXPECT_EQ(hex_lower(std::string("\x00\x0f\xab", 3)), "000fab");
    // RFC 4231 test case 6: a key longer than the 64-byte block is hashed first.
    EXPECT_EQ(
        hex_lower(hmac_sha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(hex_lower(hmac_sha256("key", "The quick brown fox jumps over the lazy dog")),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
}

TEST(Sigv4, RequestTimeIsUtcInBasicFormat) {
    const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1369353600));
    EXPECT_EQ(sigv4_request_time(instant), "20130524T000000Z");
    EXPECT_EQ(sigv4_request_time(instant + std::chrono::milliseconds(999)), "20130524T000000Z");
}

}  // namespace
}  // namespace reelwarden::cloud
