#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "platform/file_io.h"

namespace reelwarden::platform {
namespace {

// Enough flushes at once for a device to take them together; more would only add threads.
constexpr std::size_t flushes_at_once = 16;

}  // namespace

std::vector<FileResult<void>> sync_side_by_side(std::span<File* const> files) {
    std::vector<FileResult<void>> results(files.size());
    std::atomic<std::size_t> next{0};
    const auto flush_next = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < files.size();) results[k] = files[k]->sync();
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < std::min(files.size(), flushes_at_once); ++t) {
            try {
                helpers.emplace_back(flush_next);
            } catch (const std::system_error&) {
                break;  // the threads there are, this one among them, flush them all
            }
        }
        flush_next();
    }
    return results;
}

}  // namespace reelwarden::platform
