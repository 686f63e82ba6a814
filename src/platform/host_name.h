#pragma once
// The computer's name.
#include <expected>
#include <string>

namespace reelwarden::platform {
// The machine's own name; error: the system's message.
std::expected<std::string, std::string> host_name();
}
