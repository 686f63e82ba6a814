/*
 * Runs load_folder on media made on the spot and checks the fields it fills, the files it asks
 * ExifTool for and the sort cache file it leaves. A test creates files in shoot and calls load(),
 * which lists the folder and passes load_folder a reader that notes each request before handing it
 * to the pool. The notes are cleared at each load(), while the cache file stays on disk, so a
 * second load shows what the first one saved. Requests come in a fixed order, the items' files,
 * further chapters, then sidecars, and tests that refuse a request pick it by its position in that
 * order.
 */
#include "project/load_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <fmt/format.h>

#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "base/unix_nanos.h"
#include "project/listing.h"
#include "support/real_exiftool.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace reelwarden::project {
namespace {

using testing::quoted;
using testing::read_file;
using testing::run_tool;

// Real files made by ffmpeg and tagged by exiftool, read through a real ExifTool pool.
class LoadFolder : public testing::RealExifTool {
protected:
    void SetUp() override {
        RealExifTool::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be looked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "needs ffmpeg";
        fs::create_directories(shoot);
    }

    // The values are the ones the tests expect back. The # after Orientation makes ExifTool take 6
    // as the stored number instead of a description. The ASSERT macros leave this helper, not the
    // calling test.
    void make_photo() {
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=gray:s=64x48 -frames:v 1", shoot / "IMG_0001.JPG"));
        ASSERT_TRUE(
            run_tool("exiftool -q -overwrite_original -Make=Canon '-Model=Canon EOS R5' "
                     "'-LensModel=RF24-70mm F2.8 L IS USM' '-DateTimeOriginal=2026:11:20 16:23:48' "
                     "-Orientation#=6 -FNumber=2.8 -ISO=400 " +
                     quoted(shoot / "IMG_0001.JPG")));
    }
    // The file does not exist yet, so ExifTool creates it. The label Purple is expected back as
    // color_label 5.
    void make_photo_sidecar() {
        ASSERT_TRUE(run_tool("exiftool -q -XMP-xmp:Rating=3 -XMP-xmp:Label=Purple " + quoted(shoot / "IMG_0001.xmp")));
    }
    // The chapters last 2 and 3 seconds, so a duration tells which were counted: 5 for both, 2 for
    // the first alone.
    void make_chapters() {
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=d=2:s=64x48:r=25 -c:v mpeg4", shoot / "GX010123.MP4"));
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc=d=3:s=64x48:r=25 -c:v mpeg4", shoot / "GX020123.MP4"));
    }
    // Track 2 is described before track 1, so the expected order Boom, Mix shows that names are
    // placed by number. The doubled backslash reaches the shell's printf as \n, which turns it
    // into the line break between the two.
    void make_recording() {
        ASSERT_TRUE(
            testing::ffmpeg("-f lavfi -i sine=d=1:r=48000 -ac 2 -c:a pcm_s24le -write_bext 1 "
                            "-metadata originator=F6 -metadata \"description=$(printf 'zTRK2=Mix\\nzTRK1=Boom')\"",
                            shoot / "ZOOM0001.WAV"));
    }

    // The pool's reads, each request's files recorded; the request numbered `failing` fails instead.
    TagReader reader(std::optional<std::size_t> failing = {}) {
        // The returned function captures this and looks up pool when it is called, so a test may
        // replace the pool beforehand; it must not outlive the fixture.
        return [this, failing](std::span<const fs::path> files, std::span<const std::string> tags)
                   -> std::expected<std::vector<std::optional<exiftool::TagObject>>, exiftool::ExifToolError> {
            // Noted before the refusal, so a refused request counts too and the current one has
            // the index size() - 1. With failing = 1, the second request makes the size 2 and 2 -
            // 1 matches. An empty failing equals no index, so nothing is refused.
            requests.emplace_back(files.begin(), files.end());
            if (failing == requests.size() - 1)
                return std::unexpected(exiftool::ExifToolError::failed("request refused"));
            return pool->read_tags(files, tags);
        };
    }

    // Lists the folder anew each time, so a changed file time is picked up, and returns the items
    // after a failed load too: load_folder fills them in place, and the tests check what was
    // filled before and after the refused request.
    std::vector<MediaItem> load(std::optional<std::size_t> failing = {},
                                std::optional<std::string> expected_error = {}) {
        auto items = list_folder(shoot);
        EXPECT_TRUE(items) << items.error();
        requests.clear();
        const auto loaded = load_folder(shoot, *items, reader(failing), cache);
        if (expected_error) {
            EXPECT_FALSE(loaded);
            // error() may be called only on a result that holds an error, and EXPECT_FALSE does
            // not stop the function.
            if (!loaded) {
                EXPECT_EQ(exiftool::describe(loaded.error()), *expected_error);
            }
        } else {
            EXPECT_TRUE(loaded) << exiftool::describe(loaded.error());
        }
        return std::move(*items);
    }

    // Returns a reference into the given list, which must outlive its use and hold at least one
    // item: an unknown stem records a failure and yields the first item so that the test can go
    // on.
    const MediaItem& named(const std::vector<MediaItem>& items, std::string_view stem) {
        for (const MediaItem& item : items)
            if (item.stem == stem) return item;
        ADD_FAILURE() << "no item " << stem;
        return items.front();
    }

    fs::path cache_file() const { return thumbs::sort_cache::file_path(cache.dir, shoot); }

    // Every kind of file loaded once, then the recording changed; the cache file's bytes as they were.
    std::string cached_folder_with_a_changed_recording() {
        make_photo();
        make_photo_sidecar();
        make_chapters();
        make_recording();
        load();
        // Moves the time without touching the content, so the cached entry no longer matches while
        // the tags stay the same. The next load then makes three requests: 0 for this recording, 1
        // for the second chapter, 2 for the sidecar.
        fs::last_write_time(shoot / "ZOOM0001.WAV", fs::file_time_type::clock::now() - 5min);
        return read_file(cache_file());
    }

    // Puts the file well outside the one hour that counts as fresh, so freshness seen afterwards
    // can come only from a later load.
    void age_cache_file() { fs::last_write_time(cache_file(), fs::file_time_type::clock::now() - 48h); }
    bool cache_file_is_fresh() const {
        return fs::last_write_time(cache_file()) > fs::file_time_type::clock::now() - 1h;
    }

    // Initialised from the base class's dir, which exists before these members. The cache folder
    // lies beside shoot and not in it, so cache files never turn up in a listing.
    fs::path shoot = dir / "shoot";
    thumbs::sort_cache::SortCache cache{dir / "cache", 0};
    std::vector<std::vector<fs::path>> requests;
};

TEST_F(LoadFolder, FillsTheFieldsFromFilesAndSidecars) {
    make_photo();
    make_photo_sidecar();
    make_chapters();
    make_recording();
    const auto items = load();
    // Five files make three items: the sidecar belongs to the photo and the second chapter to the
    // clip.
    ASSERT_EQ(items.size(), 3u);

    const MediaItem& photo = named(items, "IMG_0001");
    EXPECT_EQ(photo.make, "Canon");
    EXPECT_EQ(photo.model, "Canon EOS R5");
    EXPECT_EQ(photo.lens_model, "RF24-70mm F2.8 L IS USM");
    EXPECT_EQ(photo.capture_time, (platform::LocalDateTime{2026, 11, 20, 16, 23, 48}));
    EXPECT_EQ(photo.orientation, 6);
    EXPECT_EQ(photo.f_number, 2.8f);
    EXPECT_EQ(photo.iso, 400u);
    EXPECT_EQ(photo.image_size, (PixelSize{64, 48}));
    EXPECT_EQ(photo.rating, 3);
    EXPECT_EQ(photo.color_label, 5);

    const MediaItem& clip = named(items, "GX010123");
    ASSERT_EQ(clip.files.size(), 2u);
    ASSERT_TRUE(clip.duration);
    // 2 s and 3 s of the two chapters added up; the tolerance allows for what the container
    // rounds.
    EXPECT_NEAR(*clip.duration, 5.0, 0.1);
    EXPECT_EQ(clip.resolution, (PixelSize{64, 48}));

    const MediaItem& sound = named(items, "ZOOM0001");
    EXPECT_EQ(sound.sample_rate, 48000u);
    EXPECT_EQ(sound.channels, 2u);
    // pcm_s24le holds integer samples, hence false for the second value.
    EXPECT_EQ(sound.bit_depth, (BitDepth{24, false}));
    EXPECT_EQ(sound.track_names, (std::vector<std::string>{"Boom", "Mix"}));
    // A recording names no camera; its originator stands in as the model.
    EXPECT_EQ(sound.model, "F6");

    // Files in item order, then the further chapter, then the sidecar.
    EXPECT_EQ(requests, (std::vector<std::vector<fs::path>>{
                            {shoot / "GX010123.MP4", shoot / "IMG_0001.JPG", shoot / "ZOOM0001.WAV"},
                            {shoot / "GX020123.MP4"},
                            {shoot / "IMG_0001.xmp"}}));
}

// ExifTool gives an MP3's sample rate as its frame header's index when asked for numbers: the rate is
// worked out with the MPEG version, for each of the three versions.
TEST_F(LoadFolder, MpegAudioHasItsSampleRate) {
    // The same index means another rate in each version: 32000, 16000 and 8000 Hz all have index
    // 2, in MPEG 1, 2 and 2.5. Reading the index without the version would therefore mix up these
    // cases.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"MPEG1_44K.mp3", 44100}, {"MPEG1_32K.mp3", 32000}, {"MPEG2_24K.mp3", 24000},
        {"MPEG2_16K.mp3", 16000}, {"MPEG25_8K.mp3", 8000},  {"MPEG25_11K.mp3", 11025},
    };
    for (const auto& [name, rate] : cases)
        ASSERT_TRUE(testing::ffmpeg(fmt::format("-f lavfi -i sine=d=1:r={} -c:a libmp3lame", rate), shoot / name));
    const auto items = load();
    for (const auto& [name, rate] : cases) {
        SCOPED_TRACE(name);
        const MediaItem& sound = named(items, fs::path(name).stem().string());
        EXPECT_EQ(sound.kind, base::MediaKind::Audio);
        EXPECT_EQ(sound.sample_rate, rate);
    }
}

TEST_F(LoadFolder, SecondLoadComesFromTheCacheAndOneChangedFileIsReadAlone) {
    // No sidecar is made here, since sidecars are read at every load and would keep the list of
    // requests from being empty.
    make_photo();
    make_recording();
    const auto first = load();
    const std::string bytes = read_file(cache_file());
    age_cache_file();

    // The pool's own counter also catches commands sent to ExifTool without passing through the
    // recording reader.
    const auto commands = pool->last_command_number();
    EXPECT_EQ(load(), first);
    EXPECT_EQ(pool->last_command_number(), commands);
    EXPECT_TRUE(requests.empty());
    // A load answered wholly by the cache leaves the content alone and renews the file's time.
    EXPECT_EQ(read_file(cache_file()), bytes);
    EXPECT_TRUE(cache_file_is_fresh());

    fs::last_write_time(shoot / "ZOOM0001.WAV", fs::file_time_type::clock::now() - 5min);
    EXPECT_EQ(load(), first);
    EXPECT_EQ(requests, (std::vector<std::vector<fs::path>>{{shoot / "ZOOM0001.WAV"}}));
    // The tags read are the same as before; the bytes differ because the entry now has the
    // recording's new time.
    EXPECT_NE(read_file(cache_file()), bytes);
}

// What a folder shows before its metadata read: the items the sort cache answers, as the load fills them
// but for their sidecars; a changed file and a first open (no cache file) ask nothing of the cache.
TEST_F(LoadFolder, TheSortCacheFillsUnchangedItemsBeforeTheRead) {
    make_photo();
    make_photo_sidecar();
    make_recording();
    auto listed = list_folder(shoot);
    ASSERT_TRUE(listed);
    // Nothing is cached yet, so no item is answered, and the list must stay equal to a fresh
    // listing.
    EXPECT_EQ(apply_sort_cache(shoot, *listed, cache), 0u);
    EXPECT_EQ(*listed, *list_folder(shoot));

    const auto first = load();
    fs::last_write_time(shoot / "ZOOM0001.WAV", fs::file_time_type::clock::now() - 5min);
    auto items = list_folder(shoot);
    ASSERT_TRUE(items);
    // The photo alone is answered: the recording's time no longer matches its entry, and below it
    // must still equal a freshly listed item.
    EXPECT_EQ(apply_sort_cache(shoot, *items, cache), 1u);
    const MediaItem& photo = named(*items, "IMG_0001");
    EXPECT_EQ(photo.capture_time, named(first, "IMG_0001").capture_time);
    EXPECT_EQ(photo.orientation, 6);
    EXPECT_EQ(photo.rating, 0);  // the sidecar is read with the metadata
    EXPECT_EQ(named(*items, "ZOOM0001"), named(*list_folder(shoot), "ZOOM0001"));
}

TEST_F(LoadFolder, WritesTheCacheFileInItsFormat) {
    make_photo();
    // Nine non-zero digits after the seconds show that the time is stored to the nanosecond; the
    // file system has to keep times that finely for this to hold.
    const std::uint64_t mtime = 1'700'000'000'123'456'789ULL;
    fs::last_write_time(shoot / "IMG_0001.JPG",
                        std::chrono::file_clock::from_sys(
                            std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(mtime))));
    load();
    // Compares byte for byte, so a change in key order, spacing, the set of tags or the version
    // number fails here. In the format string a doubled brace stands for one. The folder's path is
    // inserted as it is and must contain nothing that JSON would escape.
    EXPECT_EQ(read_file(cache_file()),
              fmt::format(R"({{"version":9,"dir":"{}","files":{{"IMG_0001.JPG":{{"size":{},"mtime":{},"tags":{{)"
                          R"("BitsPerSample":8,"ColorSpace":65535,"DateTimeOriginal":"2026:11:20 16:23:48",)"
                          R"("FNumber":2.8,"ISO":400,"ImageHeight":48,"ImageSize":"64 48","ImageWidth":64,)"
                          R"("LensModel":"RF24-70mm F2.8 L IS USM","Make":"Canon","Model":"Canon EOS R5",)"
                          R"("Orientation":6}}}}}}}})",
                          shoot.string(), fs::file_size(shoot / "IMG_0001.JPG"), mtime));
}

TEST_F(LoadFolder, ClipTakesItsStartTimecodeFromItsTrackAndTheCacheKeepsIt) {
    ASSERT_TRUE(
        testing::ffmpeg("-f lavfi -i testsrc=d=1:s=64x48:r=25 -c:v mpeg4 -timecode 10:00:00:00", shoot / "C0001.MOV"));
    const auto items = load();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].start_timecode, "10:00:00:00");
    EXPECT_EQ(items[0].frame_rate, 25.0);
    // The timecode is stored under a key of its own beside the tags, which is how the next load
    // has it without any request.
    EXPECT_NE(read_file(cache_file()).find(R"("_StartTimecode":"10:00:00:00")"), std::string::npos);
    EXPECT_EQ(load(), items);
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoadFolder, EmptyCachedTagsCountAsCached) {
    make_photo();
    // Size and time have to match the file exactly for the entry to count, so both are taken from
    // the file itself.
    const auto stamp = base::unix_nanos(fs::last_write_time(shoot / "IMG_0001.JPG"));
    testing::write_file(cache_file(), fmt::format(R"({{"version":9,"dir":"{}","files":{{"IMG_0001.JPG":)"
                                                  R"({{"size":{},"mtime":{},"tags":{{}}}}}}}})",
                                                  shoot.string(), fs::file_size(shoot / "IMG_0001.JPG"), stamp));
    const auto items = load();
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(items.size(), 1u);
    // The photo itself says orientation 6 and Canon. The default 1 and the missing make prove that
    // the empty entry was used and the file not read.
    EXPECT_EQ(items[0].orientation, 1);
    EXPECT_EQ(items[0].make, std::nullopt);
}

// A folder listed again after an ingest loads only the items it added: only their files and sidecars are read,
// and their entries join the cache's others, which a later whole load still takes without ExifTool.
TEST_F(LoadFolder, AddedItemsAreReadAloneAndJoinTheCache) {
    make_photo();
    for (const char* copy : {"A.JPG", "B.JPG"}) fs::copy_file(shoot / "IMG_0001.JPG", shoot / copy);
    testing::write_rated_sidecar(shoot / "A.xmp", 2);
    load();
    fs::copy_file(shoot / "IMG_0001.JPG", shoot / "NEW.JPG");
    testing::write_rated_sidecar(shoot / "NEW.xmp", 5);
    auto listed = list_folder(shoot);
    ASSERT_TRUE(listed);
    // A list that leaves out A, B and IMG_0001, though all three are still in the folder.
    std::vector<MediaItem> added;
    for (const MediaItem& item : *listed)
        if (item.stem == "NEW") added.push_back(item);
    ASSERT_EQ(added.size(), 1u);

    requests.clear();
    // AddedOnes marks the list as part of the folder: the entries of the items left out have to
    // survive when the cache file is written.
    ASSERT_TRUE(load_folder(shoot, added, reader(), cache, LoadedItems::AddedOnes));
    EXPECT_EQ(added[0].rating, 5);
    EXPECT_EQ(added[0].model, "Canon EOS R5");
    EXPECT_EQ(requests, (std::vector<std::vector<fs::path>>{{shoot / "NEW.JPG"}, {shoot / "NEW.xmp"}}));
    std::set<std::string> cached;
    for (const auto& [name, entry] : thumbs::sort_cache::load(cache.dir, shoot).files) cached.insert(name);
    EXPECT_EQ(cached, (std::set<std::string>{"A.JPG", "B.JPG", "IMG_0001.JPG", "NEW.JPG"}));

    const auto items = load();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(named(items, "B").model, "Canon EOS R5");
    // B and IMG_0001 have no sidecar, so the two that exist make up the single request.
    EXPECT_EQ(requests, (std::vector<std::vector<fs::path>>{{shoot / "A.xmp", shoot / "NEW.xmp"}}))
        << "every file's tags come from the cache";
}

TEST_F(LoadFolder, NoTagsForAnyFileDeletesTheCacheFile) {
    make_photo();
    load();
    ASSERT_TRUE(fs::exists(cache_file()));
    auto items = list_folder(shoot);
    ASSERT_TRUE(items);
    fs::remove(shoot / "IMG_0001.JPG");  // gone between listing and loading: no stamp, no tags
    // A vanished file is no error: the load succeeds, the item keeps its defaults, and with
    // nothing left to store the cache file goes.
    EXPECT_TRUE(load_folder(shoot, *items, reader(), cache));
    EXPECT_EQ(items->front().make, std::nullopt);
    EXPECT_FALSE(fs::exists(cache_file()));
}

// One damaged sidecar beside good ones: ExifTool does not answer for it, and only its item goes without
// metadata, with a line of its own; the folder's other items show their ratings.
TEST_F(LoadFolder, ASidecarExifToolDoesNotAnswerForHidesNoOtherItem) {
    // A pool with a short time limit replaces the fixture's before the load, so that the
    // unanswered sidecar costs seconds; the same 3s appears in the expected log line.
    auto quick = exiftool::ExifToolPool::start({"exiftool"}, 3s);
    ASSERT_TRUE(quick) << exiftool::describe(quick.error());
    pool = *quick;
    make_photo();
    for (const char* copy : {"DEEP.JPG", "OK.JPG"}) fs::copy_file(shoot / "IMG_0001.JPG", shoot / copy);
    testing::write_rated_sidecar(shoot / "OK.xmp", 4);
    testing::write_deep_sidecar(shoot / "DEEP.xmp", 200'000);
    testing::write_rated_sidecar(shoot / "IMG_0001.xmp", 2);
    // Has to exist before the load, or the warning would pass by uncaptured.
    const testing::LogCapture log("reelwarden::exiftool");
    const auto items = load();
    EXPECT_EQ(named(items, "OK").rating, 4);
    EXPECT_EQ(named(items, "IMG_0001").rating, 2);
    EXPECT_EQ(named(items, "DEEP").rating, 0);
    EXPECT_EQ(named(items, "DEEP").model, "Canon EOS R5") << "its file's own tags are read";
    const auto lines = log.lines();
    // Exactly one such line: the failure is neither dropped nor reported twice.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line == "warning: metadata unavailable for " + (shoot / "DEEP.xmp").string() +
                                                   ": exiftool did not answer within 3s";
                            }),
              1)
        << ::testing::PrintToString(lines);
}

TEST_F(LoadFolder, FailedFileReadKeepsCachedTagsAndStillReadsSidecars) {
    const std::string bytes = cached_folder_with_a_changed_recording();
    // Request 0 asks for the changed recording alone, the other items' files being answered by the
    // cache.
    const auto items = load(0, "exiftool: request refused");
    const MediaItem& photo = named(items, "IMG_0001");
    EXPECT_EQ(photo.orientation, 6);  // from the cache
    EXPECT_EQ(photo.rating, 3);       // from the sidecar
    EXPECT_EQ(photo.color_label, 5);
    EXPECT_NEAR(named(items, "GX010123").duration.value_or(0), 5.0, 0.1);
    // The entry with the old time is not used as a substitute, so the recording stays without a
    // rate.
    EXPECT_EQ(named(items, "ZOOM0001").sample_rate, std::nullopt);
    EXPECT_EQ(requests.size(), 3u);
    // The file is left as it was, with the recording's old time, so the recording does not pass
    // for cached at the next load.
    EXPECT_EQ(read_file(cache_file()), bytes);
}

TEST_F(LoadFolder, FailedChapterReadStillReadsSidecarsAndLeavesTheCache) {
    const std::string bytes = cached_folder_with_a_changed_recording();
    // Request 1 is the second chapter's; the recording was already read by request 0.
    const auto items = load(1, "exiftool: request refused");
    EXPECT_EQ(named(items, "ZOOM0001").sample_rate, 48000u);
    EXPECT_NEAR(named(items, "GX010123").duration.value_or(0), 2.0, 0.1);  // its own chapter only
    EXPECT_EQ(named(items, "IMG_0001").rating, 3);
    EXPECT_EQ(requests.size(), 3u);
    // Even the recording's newly read tags are not saved once a chapter read has failed.
    EXPECT_EQ(read_file(cache_file()), bytes);
}

TEST_F(LoadFolder, FailedSidecarReadKeepsFileMetadataAndTheCache) {
    make_photo();
    make_photo_sidecar();
    // Without chapters in the folder the sidecar read moves up to position 1.
    const auto items = load(1, "exiftool: request refused");
    EXPECT_EQ(named(items, "IMG_0001").orientation, 6);
    EXPECT_EQ(named(items, "IMG_0001").rating, 0);
    // Sidecar tags are no part of the cache, so their failure does not keep the file tags from
    // being saved.
    EXPECT_TRUE(fs::exists(cache_file()));
}

}  // namespace
}  // namespace reelwarden::project
