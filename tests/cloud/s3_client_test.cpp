/*
 * Checks how account settings become the values a request is built and signed from.
 * S3Client::create is tested as a whole, from the typed endpoint to scheme, host, region and
 * addressing style; strip_url_scheme and region_for_host are then tested alone on their edge
 * cases. No request is sent, so no server is needed.
 */
#include "cloud/s3_client.h"

#include <gtest/gtest.h>

#include "settings/cloud_account.h"

namespace reelwarden::cloud {
namespace {

TEST(S3Client, TakesSchemeHostAndAddressingFromTheAccount) {
    struct Case {
        std::string endpoint;
        settings::CloudProvider provider;
        std::string scheme, host, region;
        bool virtual_hosted;
    };
    // An endpoint without a scheme, or with an unknown one such as httpx, gets https. The host is
    // lowered and loses its path. Virtual hosting follows the chosen provider and not the host
    // name: the same amazonaws.com endpoint gives true for AmazonS3 and false for S3Compatible.
    const std::vector<Case> cases = {
        {"  http://127.0.0.1:9000/  ", settings::CloudProvider::S3Compatible, "http", "127.0.0.1:9000", "us-east-1",
         false},
        // Schemes compare without case.
        {"HTTP://Minio.Local", settings::CloudProvider::S3Compatible, "http", "minio.local", "us-east-1", false},
        {"Http://127.0.0.1:9000", settings::CloudProvider::S3Compatible, "http", "127.0.0.1:9000", "us-east-1", false},
        {"HTTPS://Minio.Local", settings::CloudProvider::S3Compatible, "https", "minio.local", "us-east-1", false},
        {"httpx://minio.local", settings::CloudProvider::S3Compatible, "https", "minio.local", "us-east-1", false},
        {"https://s3.eu-central-1.amazonaws.com", settings::CloudProvider::AmazonS3, "https",
         "s3.eu-central-1.amazonaws.com", "eu-central-1", true},
        {"https://s3.eu-central-1.amazonaws.com", settings::CloudProvider::S3Compatible, "https",
         "s3.eu-central-1.amazonaws.com", "eu-central-1", false},
        {"s3.US-West-004.BackblazeB2.com/path", settings::CloudProvider::BackblazeB2, "https",
         "s3.us-west-004.backblazeb2.com", "us-west-004", false},
        // The scheme's own port is left out, as curl leaves it out of the Host header; any other port stays.
        {"https://s3.eu-central-1.amazonaws.com:443", settings::CloudProvider::AmazonS3, "https",
         "s3.eu-central-1.amazonaws.com", "eu-central-1", true},
        {"http://127.0.0.1:80/", settings::CloudProvider::S3Compatible, "http", "127.0.0.1", "us-east-1", false},
        {"s3.example.com:443", settings::CloudProvider::S3Compatible, "https", "s3.example.com", "us-east-1", false},
        {"http://host.example:443", settings::CloudProvider::S3Compatible, "http", "host.example:443", "us-east-1",
         false},
        {"https://host.example:80", settings::CloudProvider::S3Compatible, "https", "host.example:80", "us-east-1",
         false},
        {"https://[::1]:443", settings::CloudProvider::S3Compatible, "https", "[::1]", "us-east-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // The bucket and key id carry blanks and a tab on purpose, as pasted text often does; both
        // must come out trimmed.
        settings::CloudAccount account{.id = "a1",
                                       .provider = c.provider,
                                       .label = "L",
                                       .endpoint = c.endpoint,
                                       .bucket = " MyBucket ",
                                       .path = "p",
                                       .key_id = " KEY\t",
                                       .connected = true};
        const S3Client client = S3Client::create(account, " secret ");
        EXPECT_EQ(client.scheme, c.scheme);
        EXPECT_EQ(client.host, c.host);
        EXPECT_EQ(client.region, c.region);
        EXPECT_EQ(client.virtual_hosted, c.virtual_hosted);
        EXPECT_EQ(client.bucket, "MyBucket");
        EXPECT_EQ(client.key_id, "KEY");
        // Unlike the bucket and key id, the secret keeps its blanks: it is the input of the
        // signature, where a changed byte gives another result.
        EXPECT_EQ(client.secret, " secret ");
        EXPECT_TRUE(client.agent);
    }
}

TEST(S3Client, StripUrlSchemeKeepsPortsAndUserParts) {
    struct Case {
        std::string_view address, host;
    };
    for (const Case& c : {Case{"https://Host.Example:8443/x/y", "host.example:8443"}, Case{"host/x", "host"},
                          Case{"a://b://c", "b"}, Case{"https://user@h", "user@h"}, Case{"", ""}}) {
        EXPECT_EQ(strip_url_scheme(c.address), c.host);
    }
}

TEST(S3Client, RegionFollowsTheProvidersEndpointNames) {
    struct Case {
        std::string_view host, region;
    };
    // A region is taken only when exactly one non-empty label stands between "s3." and the
    // provider's suffix, so an extra label such as dualstack, a leading bucket or an empty label
    // falls back to us-east-1. R2 hosts give auto whatever precedes the suffix. A port also hides
    // the suffix, so ":443" has to be removed before the region is looked up, as the amazonaws.com
    // case with that port in the test of create() shows.
    for (const Case& c :
         {Case{"acc.r2.cloudflarestorage.com", "auto"}, Case{"x.y.r2.cloudflarestorage.com", "auto"},
          Case{"s3.ap-south-1.amazonaws.com", "ap-south-1"},
          Case{"s3.eu-central-003.backblazeb2.com", "eu-central-003"},
          Case{"s3.eu-central-2.wasabisys.com", "eu-central-2"}, Case{"s3.ap-south-1.amazonaws.com:443", "us-east-1"},
          Case{"s3.amazonaws.com", "us-east-1"}, Case{"s3..amazonaws.com", "us-east-1"},
          Case{"s3.dualstack.eu-west-1.amazonaws.com", "us-east-1"},
          Case{"bucket.s3.eu-west-1.amazonaws.com", "us-east-1"}, Case{"127.0.0.1:9000", "us-east-1"}}) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(region_for_host(c.host), c.region);
    }
}

}  // namespace
}  // namespace reelwarden::cloud
