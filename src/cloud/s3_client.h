#pragma once
// The connection to one bucket: address, signing region, addressing style and one HTTP agent.
#include <memory>
#include <string>
#include <string_view>

#include "cloud/http_agent.h"

namespace reelwarden::settings {
struct CloudAccount;
}

namespace reelwarden::cloud {

struct S3Client {
    std::string scheme = "https";  // "https", or "http" for an address written with "http://"
    std::string host;              // lower case, with a port when the address has one other than the scheme's
    std::string bucket;
    std::string region;
    std::string key_id;
    std::string secret;  // never logged
    std::shared_ptr<HttpAgent> agent = std::make_shared<HttpAgent>();
    bool virtual_hosted = false;  // bucket in front of the host name (Amazon S3) or first path segment

    // Does no network access and cannot fail; a wrong address shows in the answers.
    static S3Client create(const settings::CloudAccount& account, std::string secret);
};

// The host part of an address: after the first "://" (if any), cut at the next "://" and the first "/",
// lower-cased. A port or a user part stays.
std::string strip_url_scheme(std::string_view address);

// The signing region of a host by the providers' regional endpoint names; "us-east-1" when none matches.
std::string region_for_host(std::string_view host);

}  // namespace reelwarden::cloud
