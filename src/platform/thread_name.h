#pragma once
// Names for threads, as debuggers and the system's tools show them.
#include <string_view>

namespace reelwarden::platform {
// Names the calling thread as debuggers and `top -H` show it; longer names are cut to 15 bytes.
void set_current_thread_name(std::string_view name);
}
