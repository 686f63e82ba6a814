#include "health/speed_test.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <vector>

#include "health/probe.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"

namespace reelwarden::health {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t block_size = 4 * 1024 * 1024;
constexpr std::size_t alignment = platform::UncachedReader::alignment;

// The same pseudo-random block in every test (xorshift64, little-endian words).
const std::vector<unsigned char>& test_block() {
    static const std::vector<unsigned char> block = [] {
        std::vector<unsigned char> bytes(block_size);
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (std::size_t word = 0; word < block_size / 8; ++word) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            for (int b = 0; b < 8; ++b) bytes[word * 8 + b] = static_cast<unsigned char>(state >> (8 * b));
        }
        return bytes;
    }();
    return block;
}

// Owns the test file: closes and deletes it on every way out.
class TestFile {
public:
    explicit TestFile(fs::path path) : path_(std::move(path)) {}
    ~TestFile() {
        close_fd();
        if (created_) unlink(path_.c_str());
    }
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    int create() {
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        created_ = fd_ >= 0;
        return created_ ? 0 : errno;
    }
    int close_fd() {
        int error = 0;
        if (fd_ >= 0 && close(fd_) != 0) error = errno;
        fd_ = -1;
        return error;
    }
    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int fd_ = -1;
    bool created_ = false;
};

SpeedTestResult failed(std::string error) { return {.kind = SpeedTestResult::Kind::Failed, .error = std::move(error)}; }

double seconds_since(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return std::max(elapsed.count(), 0.0);
}

struct AlignedFree {
    void operator()(unsigned char* p) const { std::free(p); }
};

}  // namespace

std::optional<std::int32_t> changed_percent(std::int32_t& last_percent, float fraction) {
    const float percent = fraction * 100.0f;
    std::int32_t whole = 0;
    if (std::isnan(percent)) whole = 0;
    else if (percent >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) whole = std::numeric_limits<std::int32_t>::max();
    else if (percent <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) whole = std::numeric_limits<std::int32_t>::min();
    else whole = static_cast<std::int32_t>(percent);
    if (whole == last_percent) return std::nullopt;
    last_percent = whole;
    return whole;
}

std::optional<std::uint64_t> speed_test_size_for(std::optional<std::uint64_t> free_bytes) {
    constexpr std::uint64_t mib = 1024 * 1024;
    if (!free_bytes) return 256 * mib;
    if (*free_bytes < 32 * mib) return std::nullopt;
    return *free_bytes < 512 * mib ? *free_bytes / 2 : 256 * mib;
}

SpeedTestResult speed_test_job(const fs::path& path, std::uint64_t size, std::shared_ptr<const std::atomic<bool>> cancel,
                               const SpeedTestProgress& progress) {
    const auto folder = nearest_existing_folder(path);
    if (!folder) return failed("The destination isn't there.");
    TestFile file(unique_temp_name(*folder, "speed-test"));
    const std::vector<unsigned char>& block = test_block();
    const std::uint64_t total = std::max<std::uint64_t>(size, block_size);
    const auto stopped = [&] { return cancel && cancel->load(); };
    std::int32_t last_percent = -1;
    const auto report = [&](float fraction) {
        if (const auto percent = changed_percent(last_percent, fraction); percent && progress) progress(fraction, *percent);
    };

    const auto write_start = std::chrono::steady_clock::now();
    if (const int error = file.create()) return failed(platform::os_error_text(error));
    for (std::uint64_t written = 0; written < total;) {
        if (stopped()) return {.kind = SpeedTestResult::Kind::Stopped};
        std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(total - written, block_size));
        const unsigned char* bytes = block.data();
        while (chunk > 0) {
            const ssize_t n = write(file.fd(), bytes, chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed(platform::os_error_text(errno));
            if (n == 0) return failed(platform::os_error_text(EIO));
            bytes += n;
            chunk -= static_cast<std::size_t>(n);
            written += static_cast<std::uint64_t>(n);
        }
        report(static_cast<float>(written) / static_cast<float>(total) * 0.5f);
    }
    // Without the flush the write time would measure only the page cache.
    if (fsync(file.fd()) != 0) return failed(platform::os_error_text(errno));
    if (const int error = file.close_fd()) return failed(platform::os_error_text(error));
    const double write_seconds = seconds_since(write_start);

    const auto read_start = std::chrono::steady_clock::now();
    // Past the page cache, like the verification of a copy, with its fallback where the file system
    // refuses O_DIRECT at the open or at any read.
    auto reader = platform::UncachedReader::open(file.path());
    if (!reader) return failed(reader.error().text);
    std::unique_ptr<unsigned char, AlignedFree> buffer(static_cast<unsigned char*>(std::aligned_alloc(alignment, block_size)));
    if (!buffer) return failed(platform::os_error_text(ENOMEM));
    std::uint64_t read_count = 0;
    while (true) {
        if (stopped()) return {.kind = SpeedTestResult::Kind::Stopped};
        const auto got = reader->read({reinterpret_cast<std::byte*>(buffer.get()), block_size});
        if (!got) return failed(got.error().text);
        if (*got == 0) break;
        read_count += *got;
        report(0.5f + static_cast<float>(read_count) / static_cast<float>(total) * 0.5f);
    }
    const double read_seconds = std::max(seconds_since(read_start), 0.000001);
    return {.kind = SpeedTestResult::Kind::Done,
            .write_bps = static_cast<double>(total) / std::max(write_seconds, 0.000001),
            .read_bps = static_cast<double>(read_count) / read_seconds};
}

}  // namespace reelwarden::health
