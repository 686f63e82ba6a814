#include <atomic>
#include <fmt/format.h>

#include "base/utf8_path.h"
#include "platform/file_ops.h"
#include "platform/process_id.h"

namespace reelwarden::platform {

std::filesystem::path own_temporary(const std::filesystem::path& path) {
    static std::atomic<std::uint64_t> made{0};
    std::filesystem::path temporary = path;
    temporary += base::path_from_utf8(fmt::format(".{}-{}.tmp", current_process_id(), ++made));
    return temporary;
}

}  // namespace reelwarden::platform
