// Thumbnails of a folder of camera-sized JPEGs by the four thumbnail workers, against vipsthumbnail
// over the same files with the same number of threads, measured in the same run.
//   bench_thumbnails [count]        (default 200 photos of 6000 × 4000)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// After <cstdio>, which it needs.
#include <jpeglib.h>

#include "thumbs/disk_cache.h"
#include "thumbs/thumb_worker.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int photo_width = 6000, photo_height = 4000, worker_threads = 4;

// A photo-like picture: smooth light with fine texture, different for each file, encoded as cameras do
// (quality 92, 4:2:0).
void make_photo(const fs::path& path, int seed) {
    // 72,000,000 bytes, three for each pixel. Sizes and offsets are computed as size_t.
    std::vector<unsigned char> pixels(std::size_t(photo_width) * photo_height * 3);
    for (int y = 0; y < photo_height; ++y)
        for (int x = 0; x < photo_width; ++x) {
            unsigned char* p = &pixels[(std::size_t(y) * photo_width + x) * 3];
            // The product of sine and cosine lies within -1 to 1, so light runs from 0 to 1. The
            // seed shifts the pattern sideways by 97 pixels for each file.
            const double light = 0.5 + 0.5 * std::sin((x + seed * 97) * 0.0013) * std::cos(y * 0.0017);
            // The remainder of 0 to 22 becomes a texture of -11 to 11. It can push a dark pixel
            // below zero, hence the clamping before the cast.
            const int texture = int((x * 7 + y * 13 + seed) % 23) - 11;
            p[0] = static_cast<unsigned char>(std::clamp(int(light * 200) + texture, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(int(light * 170) + texture / 2, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(int((1 - light) * 150) - texture, 0, 255));
        }
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the encoder is created, since creation can already
    // report errors. The standard handler prints a message and exits the process.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Starting from a null pointer and zero size, the library allocates the buffer and grows it as
    // needed. Pointer and size are final only after jpeg_finish_compress, and the buffer is then
    // ours to free.
    jpeg_mem_dest(&encoder, &jpeg, &size);
    encoder.image_width = photo_width;
    encoder.image_height = photo_height;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and must come before the quality, which it would
    // otherwise reset.
    jpeg_set_defaults(&encoder);  // 4:2:0
    jpeg_set_quality(&encoder, 92, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    // The library advances next_scanline as it takes each row.
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = &pixels[std::size_t(encoder.next_scanline) * photo_width * 3];
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg), std::streamsize(size));
    std::free(jpeg);
}

// Each thread takes every threads-th photo: with 8 threads, thread 3 makes 3, 11, 19 and so on.
// The jthreads join when the vector is destroyed, so all files are written on return.
void make_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::jthread> makers;
    // hardware_concurrency may return 0 when the number is unknown.
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 0; t < threads; ++t)
        makers.emplace_back([&, t] {
            for (int i = t; i < count; i += threads) make_photo(folder / fmt::format("IMG_{:04}.JPG", i), i);
        });
}

// A high-water mark that never falls during the life of the process, so work done earlier would
// show in it.
double peak_mebibytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// User and system seconds: on a loaded machine they move far less than the wall time.
struct CpuSeconds {
    double user = 0, system = 0;
};
// Totals since the start, so a stretch of work is the difference of two readings. For
// RUSAGE_CHILDREN only children that have ended and been waited for are counted.
CpuSeconds cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace reelwarden;
    // The mode in which the program runs itself, below, to make the photos.
    if (argc == 4 && std::string(argv[1]) == "--make") {
        make_photos(argv[2], std::atoi(argv[3]));
        return 0;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    // The process id keeps runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / fmt::format("reelwarden-bench-thumbs-{}", getpid());
    const fs::path photos = root / "photos";
    // Made in a child process, so the peak memory below is the thumbnails' alone.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    fmt::print("making {} photos of {} × {}…\n", count, photo_width, photo_height);
    if (std::system(fmt::format("'{}' --make '{}' {}", self, photos.string(), count).c_str()) != 0) return 1;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(photos)) files.push_back(entry.path());

    // The workers, with an empty cache, as when a folder is opened for the first time.
    const CpuSeconds cpu_before = cpu_seconds(RUSAGE_SELF);
    const auto ours_start = Clock::now();
    std::size_t pictures = 0;
    {
        // The inner scope puts the workers' start and shutdown inside the measured time.
        auto cache = std::make_shared<thumbs::DiskCache>(root / "cache",
                                                         thumbs::DiskCacheLimits{1ULL << 40, 0, std::nullopt});
        auto [sender, results] = base::make_channel<thumbs::ThumbResult>();
        thumbs::ThumbWorkers workers(cache, nullptr, sender);
        const std::uint64_t generation = workers.next_generation();
        for (std::size_t i = 0; i < files.size(); ++i)
            workers.send({files[i], std::nullopt, 1, std::nullopt, generation, 0, i});
        // Waits for one result for each request, in whatever order they come, and counts those
        // that carry a picture.
        for (std::size_t i = 0; i < files.size(); ++i) pictures += results.recv()->image.has_value();
    }
    const double ours = std::chrono::duration<double>(Clock::now() - ours_start).count();
    const double ours_peak = peak_mebibytes(RUSAGE_SELF);
    const CpuSeconds cpu_after = cpu_seconds(RUSAGE_SELF);
    // The child that made the photos is already in this total, so it has to be subtracted.
    const CpuSeconds children_before = cpu_seconds(RUSAGE_CHILDREN);

    // vipsthumbnail: the same files over four single-threaded processes, writing JPEGs of quality 85.
    fs::create_directories(root / "vips");
    const fs::path timing = root / "vips-time.txt";
    // The files are split evenly by rounding up: 201 files give 51 to each process, and the last
    // gets 48.
    const std::string vips = fmt::format(
        "cd '{}' && ls | xargs -P {} -n {} vipsthumbnail --vips-concurrency=1 --size 480 -o '{}/%s.jpg[Q=85]'",
        photos.string(), worker_threads, (files.size() + worker_threads - 1) / worker_threads,
        (root / "vips").string());
    const auto vips_start = Clock::now();
    // GNU time writes the peak memory in kilobytes to a file of its own, apart from the command's
    // output.
    const int vips_status = std::system(
        fmt::format("/usr/bin/time -f '%M' -o '{}' sh -c \"{}\"", timing.string(), vips).c_str());
    const double theirs = std::chrono::duration<double>(Clock::now() - vips_start).count();
    const CpuSeconds children_after = cpu_seconds(RUSAGE_CHILDREN);
    const double ours_user = cpu_after.user - cpu_before.user, ours_system = cpu_after.system - cpu_before.system;
    const double vips_user = children_after.user - children_before.user;
    const double vips_system = children_after.system - children_before.system;
    double vips_peak = 0;
    std::ifstream(timing) >> vips_peak;

    fmt::print("thumbnails of {} JPEGs ({} made), {} threads each\n", files.size(), pictures, worker_threads);
    // Shown so that a reader can tell whether other work disturbed the timings.
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    fmt::print("  load average: {}\n", load);
    fmt::print("  reelwarden workers: {:.2f} s, CPU {:.2f} s user + {:.2f} s system, peak memory {:.0f} MiB\n", ours,
               ours_user, ours_system, ours_peak);
    if (vips_status != 0) {
        fmt::print("  vipsthumbnail failed (status {}); is libvips-tools installed?\n", vips_status);
    } else {
        fmt::print(
            "  vipsthumbnail:      {:.2f} s, CPU {:.2f} s user + {:.2f} s system, peak memory {:.0f} MiB "
            "(largest process)\n",
            theirs, vips_user, vips_system, vips_peak / 1024.0);
        // Above 1 the workers are faster: 3 s against 2 s gives 1.50×.
        fmt::print("  ratio: {:.2f}× the speed of vipsthumbnail (by CPU time: {:.2f}×)\n", theirs / ours,
                   (vips_user + vips_system) / (ours_user + ours_system));
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    // Success depends on every file having given a picture; a failed vipsthumbnail run is only
    // reported.
    return pictures == files.size() ? 0 : 1;
}
