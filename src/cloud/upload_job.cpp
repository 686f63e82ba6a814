#include "cloud/upload_job.h"

#include <algorithm>
#include <fmt/format.h>

namespace reelwarden::cloud {

std::string checksum_text(std::uint64_t digest) { return fmt::format("{:016x}", digest); }

bool same_checksum(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace reelwarden::cloud
