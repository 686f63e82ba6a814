#include "cloud/s3_client.h"

#include <array>

#include "base/text.h"
#include "settings/cloud_account.h"

namespace reelwarden::cloud {
namespace {

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// "s3." + region + "." + domain, with a region that is not empty and holds no dot.
std::string regional_part(std::string_view host, std::string_view domain) {
    const std::string suffix = "." + std::string(domain);
    if (!host.starts_with("s3.") || !host.ends_with(suffix) || host.size() <= 3 + suffix.size()) return {};
    const std::string_view region = host.substr(3, host.size() - 3 - suffix.size());
    if (region.find('.') != std::string_view::npos) return {};
    return std::string(region);
}

// URL schemes compare without case: "HTTP://host" is spoken to in plain HTTP, as "http://host" is.
bool names_plain_http(std::string_view address) {
    return base::text::equal_ignoring_ascii_case(address.substr(0, 7), "http://");
}

// curl leaves the scheme's own port out of the Host header it sends, and the signature must name the
// host exactly as sent: "s3.example.com:443" would be signed, "s3.example.com" sent, and every request
// refused as if the keys were wrong.
std::string without_default_port(std::string host, std::string_view scheme) {
    const std::string_view default_port = scheme == "http" ? ":80" : ":443";
    if (host.ends_with(default_port)) host.resize(host.size() - default_port.size());
    return host;
}

}  // namespace

std::string strip_url_scheme(std::string_view address) {
    std::string_view rest = address;
    if (const auto marker = rest.find("://"); marker != std::string_view::npos) {
        rest = rest.substr(marker + 3);
        if (const auto next = rest.find("://"); next != std::string_view::npos) rest = rest.substr(0, next);
    }
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) rest = rest.substr(0, slash);
    return base::text::ascii_lower(rest);
}

std::string region_for_host(std::string_view host) {
    if (host.ends_with(".r2.cloudflarestorage.com")) return "auto";
    for (const std::string_view domain :
         std::array<std::string_view, 3>{"amazonaws.com", "backblazeb2.com", "wasabisys.com"})
        if (std::string region = regional_part(host, domain); !region.empty()) return region;
    return "us-east-1";
}

S3Client S3Client::create(const settings::CloudAccount& account, std::string secret) {
    const std::string_view address = trim(account.endpoint);
    S3Client client;
    client.scheme = names_plain_http(address) ? "http" : "https";
    client.host = without_default_port(strip_url_scheme(address), client.scheme);
    client.bucket = std::string(trim(account.bucket));
    client.region = region_for_host(client.host);
    client.key_id = std::string(trim(account.key_id));
    client.secret = std::move(secret);
    client.virtual_hosted = account.provider == settings::CloudProvider::AmazonS3;
    return client;
}

}  // namespace reelwarden::cloud
