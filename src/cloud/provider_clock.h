#pragma once
// A computer clock that is off: S3 refuses a request signed more than 15 minutes away from its own time,
// often with no more than "HTTP 403". The provider's Date header tells by how much.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace reelwarden::cloud {

// The instant of an HTTP date ("Tue, 29 Dec 2026 10:53:44 GMT"); none when it is not one.
std::optional<std::chrono::system_clock::time_point> http_date(std::string_view text);

// "the computer's clock is 20 minutes behind the provider's" when the two differ by more than 15 minutes;
// none otherwise.
std::optional<std::string> clock_off_text(std::chrono::system_clock::time_point computer,
                                          std::chrono::system_clock::time_point provider);

}  // namespace reelwarden::cloud
