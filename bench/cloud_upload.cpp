// Uploads about 1 GiB in files of mixed sizes to a local S3 server with the upload queue and its
// thread, then the same folder with `aws s3 cp --recursive`, and prints both times, their ratio and
// the peak memory the upload added.
//
//   cloud_upload_bench [--endpoint URL --bucket NAME --key-id ID] [--folder DIR]
// Without --endpoint it starts s3rver from test-tools/s3rver beside the executable (secret "S3RVER");
// with it the secret comes from CLOUD_UPLOAD_BENCH_SECRET.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <random>
#include <sstream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "aws_call.h"
#include "base/logging.h"
#include "base/xxh64.h"
#include "cloud/upload_thread.h"
#include "single_account_queue.h"

namespace {

using namespace reelwarden;
using Clock = std::chrono::steady_clock;
// Written in 64 bits so that sizes multiplied by it, and the byte total near 1 GiB, stay in
// unsigned 64-bit arithmetic.
constexpr std::uint64_t MiB = 1024 * 1024;

// An empty endpoint makes main start s3rver and fill it in; an empty folder means the run's own
// temporary one. The key and secret defaults serve that local server.
struct Options {
    std::string endpoint, bucket = "bench", key_id = "S3RVER", secret = "S3RVER";
    std::filesystem::path folder;
};

// The kernel's high-water mark for this process, in KiB on Linux. It never falls, so only a
// difference of two readings tells what a step added, and RUSAGE_SELF leaves child processes out.
long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the files through one small buffer; returns their jobs with checksums, as an ingest queues them.
std::vector<cloud::Job> make_files(const std::filesystem::path& folder) {
    // 330 files: 400 + 300 + 200 + 96 MiB, and 200 files of 100 KiB (about 19.5 MiB), so about
    // 1015.5 MiB or 0.99 GiB.
    const std::vector<std::pair<std::uint64_t, int>> mix = {
        {100 * MiB, 4}, {30 * MiB, 10}, {10 * MiB, 20}, {MiB, 96}, {100 * 1024, 200}};
    std::vector<cloud::Job> jobs;
    // The fixed seed gives the same contents on every run, so runs stay comparable.
    std::mt19937_64 random(42);
    // 131072 words of 8 bytes, exactly 1 MiB, the largest chunk written below.
    std::vector<std::uint64_t> buffer(MiB / 8);
    int n = 0;
    for (const auto& [size, count] : mix) {
        for (int i = 0; i < count; ++i, ++n) {
            const auto path = folder / fmt::format("clip-{:04}.bin", n);
            std::ofstream out(path, std::ios::binary);
            base::Xxh64 checksum;
            for (std::uint64_t left = size; left > 0;) {
                for (auto& word : buffer) word = random();
                // The last chunk may be short: a 100 KiB file takes one round with 102400 bytes,
                // and the same count limits both the write and the checksum.
                const std::uint64_t chunk = std::min<std::uint64_t>(left, MiB);
                out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(chunk));
                checksum.update(std::as_bytes(std::span(buffer)).first(chunk));
                left -= chunk;
            }
            // Closed before the modification time is read, since a later flush could change it and
            // the job would no longer match its file.
            out.close();
            cloud::Job job;
            job.account = "bench";
            job.path = path;
            // Kept apart from the aws upload, which writes below "aws/" in the same bucket, so
            // neither run meets the other's objects.
            job.key = "reelwarden/" + path.filename().string();
            job.size = size;
            job.mtime_ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path)).time_since_epoch())
                    .count();
            job.xxh64 = base::checksum_text(checksum.digest());
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

// Forks the server and returns its pid once its log names the port, which goes into
// options.endpoint; the bucket is created by the server's own option. Exits the benchmark with 2
// when the program is absent or never reports a port.
pid_t start_s3rver(const std::filesystem::path& work, Options& options) {
    // Found from the executable's real place, so the working directory does not matter.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                         "test-tools/s3rver/node_modules/.bin/s3rver";
    if (!std::filesystem::exists(program)) {
        fmt::print(stderr, "s3rver not found at {}; run scripts/install-deps or pass --endpoint\n", program.string());
        std::exit(2);
    }
    std::filesystem::create_directories(work / "s3rver");
    const auto log = work / "s3rver.log";
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, so that main can end the server together with whatever it
        // starts.
        setpgid(0, 0);
        std::freopen(log.c_str(), "w", stdout);
        const std::string data = (work / "s3rver").string();
        // Port 0 lets the system choose a free one, which is why the port must be read back from
        // the log.
        execlp("node", "node", program.c_str(), "-d", data.c_str(), "-a", "127.0.0.1", "-p", "0", "--silent",
               "--configure-bucket", options.bucket.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // At most 200 waits of 50 ms, about 10 seconds.
    for (int tries = 0; tries < 200; ++tries) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string marker = "listening on 127.0.0.1:";
        // The newline must be there too: a half-written line could show port 45123 as 45.
        if (const auto at = text.str().find(marker);
            at != std::string::npos && text.str().find('\n', at) != std::string::npos) {
            options.endpoint = "http://127.0.0.1:" + std::to_string(std::stoi(text.str().substr(at + marker.size())));
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fmt::print(stderr, "s3rver did not start\n");
    std::exit(2);
}

// Times the queue from before its thread starts until no row is left; the first row with an error
// ends the whole benchmark, as a partial upload has no comparable time.
double upload_with_queue(const Options& options, std::vector<cloud::Job> jobs) {
    const settings::CloudAccount account = single_s3_account("bench", options.endpoint, options.bucket, options.key_id);
    auto queue = single_account_queue(account, options.secret);
    base::logging::get("reelwarden::cloud::upload")->set_level(spdlog::level::warn);  // one line per file otherwise
    const auto start = Clock::now();
    const cloud::UploadThread upload_thread(queue);
    // Must come before the loop, which takes an empty queue as finished.
    queue->enqueue(std::move(jobs));
    for (;;) {
        const auto snapshot = queue->snapshot_all();
        if (snapshot.rows.empty()) break;
        for (const auto& row : snapshot.rows)
            if (row.error) {
                fmt::print(stderr, "upload failed: {}\n", *row.error);
                std::exit(1);
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Computed before upload_thread is destroyed, so its shutdown is not counted; the polling adds
    // up to about 10 ms.
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The time includes starting the aws process, as a user of the command would see it.
double upload_with_aws(const Options& options, const std::filesystem::path& folder) {
    const auto start = Clock::now();
    if (run_aws_call(
            aws_copy_call(options.endpoint, options.key_id, options.secret, folder.string(), options.bucket)) != 0) {
        fmt::print(stderr, "aws s3 cp failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--endpoint")
            options.endpoint = value;
        else if (name == "--bucket")
            options.bucket = value;
        else if (name == "--key-id")
            options.key_id = value;
        else if (name == "--folder")
            options.folder = value;
        else {
            fmt::print(stderr, "unknown option {}\n", name);
            return 2;
        }
    }
    // The pid keeps runs at the same time out of each other's folders.
    const auto work = std::filesystem::temp_directory_path() / fmt::format("cloud-upload-bench-{}", getpid());
    std::filesystem::create_directories(work / "media");
    // Stays -1 when an endpoint is given, so the clean-up at the end has no server to stop.
    pid_t server = -1;
    if (options.endpoint.empty()) {
        server = start_s3rver(work, options);
    } else if (const char* secret = std::getenv("CLOUD_UPLOAD_BENCH_SECRET")) {
        options.secret = secret;
    }
    const auto folder = options.folder.empty() ? work / "media" : options.folder;

    auto jobs = make_files(folder);
    std::uint64_t total = 0;
    for (const auto& job : jobs) total += job.size;
    // Read after the files are made, so the peak of making them is not charged to the upload.
    const long rss_before = peak_rss_kib();
    const double ours = upload_with_queue(options, std::move(jobs));
    const long rss_added = peak_rss_kib() - rss_before;
    const double theirs = upload_with_aws(options, folder);

    const double gib = static_cast<double>(total) / (1024.0 * MiB);
    fmt::print("files: {:.2f} GiB in mixed sizes, to {}\n", gib, options.endpoint);
    // total / MiB is a whole-number division (1015 here) before the division by seconds.
    fmt::print("upload queue:        {:.1f} s ({:.1f} MiB/s)\n", ours, total / MiB / ours);
    fmt::print("aws s3 cp --recursive: {:.1f} s ({:.1f} MiB/s)\n", theirs, total / MiB / theirs);
    // Above 1 the queue was faster: 12 s for aws against 6 s gives 2.00.
    fmt::print("ratio (aws time / ours): {:.2f}\n", theirs / ours);
    fmt::print("peak memory added by the upload: {:.1f} MiB (bound: 9 parts of 8 MiB + one 16 MiB PUT)\n",
               rss_added / 1024.0);
    if (server > 0) {
        // The negative pid signals the server's whole group; waiting for it comes before its data
        // folder is removed below.
        kill(-server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    std::filesystem::remove_all(work);
    return 0;
}
