/*
 * Measures how fast a destination folder writes and reads by sending one temporary file through
 * it. speed_test_job writes the file in blocks, flushes and closes it, then reads it back past the
 * page cache, and the two timings become bytes per second. A TestFile owns the file from its
 * creation, so finishing, failing and being stopped all end with its removal. Progress runs from 0
 * to 1 over both halves and is passed on only when changed_percent sees a new whole number.
 */
#include "health/speed_test.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "base/percent.h"
#include "health/probe.h"
#include "platform/file_io.h"

namespace reelwarden::health {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t block_size = 4 * 1024 * 1024;
constexpr std::size_t alignment = platform::UncachedReader::alignment;

// The same pseudo-random block in every test (xorshift64, little-endian words).
const std::vector<std::byte>& test_block() {
    // Built on the first call and read-only afterwards, so tests on several threads can share it.
    static const std::vector<std::byte> block = [] {
        std::vector<std::byte> bytes(block_size);
        // The state must not start at zero: xorshift would then yield zeros for ever.
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (std::size_t word = 0; word < block_size / 8; ++word) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // Takes the lowest byte first by shifting, so the block is the same whatever the
            // machine's byte order.
            for (int b = 0; b < 8; ++b) bytes[word * 8 + b] = static_cast<std::byte>(state >> (8 * b));
        }
        return bytes;
    }();
    return block;
}

// The created test file: closed and removed on every way out.
class TestFile {
public:
    TestFile(platform::File file, fs::path path) : file_(std::move(file)), path_(std::move(path)) {}
    ~TestFile() {
        // speed_test_job has already closed the file when writing succeeded; this close serves the
        // early returns, and its result no longer matters.
        static_cast<void>(file_.close());
        platform::remove_quietly(path_);
    }
    // A copy would remove the same path a second time.
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;
    platform::File& file() { return file_; }

private:
    platform::File file_;
    fs::path path_;
};

SpeedTestResult failed(std::string error) { return {.kind = SpeedTestResult::Kind::Failed, .error = std::move(error)}; }

double seconds_since(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return std::max(elapsed.count(), 0.0);
}

}  // namespace

// Returns a value only when the whole percentage moves. A 256 MiB test writes 64 blocks for the
// first 50 percent, so some blocks change nothing.
std::optional<std::int32_t> changed_percent(std::int32_t& last_percent, float fraction) {
    const std::int32_t whole = base::whole_percent(fraction);
    if (whole == last_percent) return std::nullopt;
    last_percent = whole;
    return whole;
}

// 31 MiB free gives no test, 100 MiB gives 50 MiB, and from 512 MiB up the size stays at 256 MiB.
// Unknown free space is treated like plenty.
std::optional<std::uint64_t> speed_test_size_for(std::optional<std::uint64_t> free_bytes) {
    constexpr std::uint64_t mib = 1024 * 1024;
    if (!free_bytes) return 256 * mib;
    if (*free_bytes < 32 * mib) return std::nullopt;
    return *free_bytes < 512 * mib ? *free_bytes / 2 : 256 * mib;
}

SpeedTestResult speed_test_job(const fs::path& path, std::uint64_t size,
                               std::shared_ptr<const std::atomic<bool>> cancel, const SpeedTestProgress& progress) {
    const auto folder = nearest_existing_folder(path);
    if (!folder) return failed("The destination isn't there.");
    const fs::path path_of_test = unique_temp_name(*folder, "speed-test");
    const std::vector<std::byte>& block = test_block();
    // At least one block, which also keeps a size of 0 from dividing by zero in the progress
    // fractions.
    const std::uint64_t total = std::max<std::uint64_t>(size, block_size);
    // A null `cancel` means the test cannot be stopped. The flag is looked at before each block,
    // so a stop waits for the block in progress.
    const auto stopped = [&] { return cancel && cancel->load(); };
    // No real percentage is -1, so a first report of 0 still gets through.
    std::int32_t last_percent = -1;
    const auto report = [&](float fraction) {
        if (const auto percent = changed_percent(last_percent, fraction); percent && progress)
            progress(fraction, *percent);
    };

    const auto write_start = std::chrono::steady_clock::now();
    auto created = platform::File::create_new(path_of_test);
    if (!created) return failed(created.error().text);
    // From here on every return removes the file.
    TestFile test_file(std::move(*created), path_of_test);
    platform::File& file = test_file.file();
    for (std::uint64_t written = 0; written < total;) {
        if (stopped()) return {.kind = SpeedTestResult::Kind::Stopped};
        // The last piece may be shorter: 10 MiB goes out as 4, 4 and 2.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(total - written, block_size));
        if (const auto wrote = file.write_all(std::span(block).first(chunk)); !wrote) return failed(wrote.error().text);
        written += chunk;
        report(static_cast<float>(written) / static_cast<float>(total) * 0.5f);
    }
    // Without the flush the write time would measure only the page cache.
    if (const auto synced = file.sync(); !synced) return failed(synced.error().text);
    // Closing belongs to the write time too, as some file systems report or finish writes only
    // then. The file itself stays until test_file is destroyed.
    if (const auto closed = file.close(); !closed) return failed(closed.error().text);
    const double write_seconds = seconds_since(write_start);

    const auto read_start = std::chrono::steady_clock::now();
    // Past the page cache, like the verification of a copy, with its fallback where the file system
    // refuses O_DIRECT at the open or at any read.
    auto reader = platform::UncachedReader::open(path_of_test);
    if (!reader) return failed(reader.error().text);
    // Direct reads need an aligned buffer. The extra `alignment` bytes leave room to move the
    // start up to the next boundary, so std::align finds a full block and does not return null.
    const auto storage = std::make_unique_for_overwrite<std::byte[]>(block_size + alignment);
    void* start = storage.get();
    std::size_t space = block_size + alignment;
    const std::span buffer(static_cast<std::byte*>(std::align(alignment, block_size, start, space)), block_size);
    std::uint64_t read_count = 0;
    while (true) {
        if (stopped()) return {.kind = SpeedTestResult::Kind::Stopped};
        const auto got = reader->read(buffer);
        if (!got) return failed(got.error().text);
        // Reads to the end of the file rather than to `total`; the read speed is based on the
        // bytes that arrived.
        if (*got == 0) break;
        read_count += *got;
        report(0.5f + static_cast<float>(read_count) / static_cast<float>(total) * 0.5f);
    }
    // The floor of one microsecond, used for the write time below as well, prevents a division by
    // zero.
    const double read_seconds = std::max(seconds_since(read_start), 0.000001);
    return {.kind = SpeedTestResult::Kind::Done,
            .write_bps = static_cast<double>(total) / std::max(write_seconds, 0.000001),
            .read_bps = static_cast<double>(read_count) / read_seconds};
}

}  // namespace reelwarden::health
