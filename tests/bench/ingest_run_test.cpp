// The ingest driver run as a command: its arguments, its summary line, its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <thread>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "reports/mhl_history.h"
#include "settings/settings.h"
#include "support/ascmhl_check.h"
#include "support/command_output.h"
#include "support/deep_folder.h"
#include "support/engine_fixture.h"
#include "support/media_fixtures.h"
#include "support/refusing_fs.h"
#include "support/volume_fixture.h"

namespace reelwarden {
namespace {

using testing::TempDir;

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// `wrapper` goes before the program, as "timeout 60 ".
Outcome ingest_run(const TempDir& dir, const std::string& arguments, const std::string& wrapper = "") {
    const auto out = dir / "stdout";
    const auto err = dir / "stderr";
    const int status = std::system(
        (wrapper + INGEST_RUN + " " + arguments + " >" + out.string() + " 2>" + err.string()).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(out), testing::read_file(err)};
}

nlohmann::json last_line(const std::string& out) {
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
}

std::vector<std::filesystem::path> files_named(const std::filesystem::path& root, const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == name) found.push_back(entry.path());
    return found;
}

// The one file named `name` below `root`, or an empty path.
std::filesystem::path file_named(const std::filesystem::path& root, const std::string& name) {
    const auto found = files_named(root, name);
    return found.size() == 1 ? found[0] : std::filesystem::path();
}

// What ExifTool reads of `file`: the values of the tags, one a line.
std::string exiftool_tags(const std::filesystem::path& file, const std::string& tags) {
    return testing::capture_output("exiftool -s3 " + tags + " " + testing::quoted(file));
}

// The XXH64 that the manifests of the history on `root` give each path.
std::map<std::string, std::string> history_hashes(const std::filesystem::path& root) {
    using testing::ascmhl_check_detail::child;
    std::map<std::string, std::string> hashes;
    for (const auto& entry : std::filesystem::directory_iterator(root / "ascmhl")) {
        if (entry.path().extension() != ".mhl") continue;
        const auto manifest = platform::parse_xml(testing::read_file(entry.path()));
        const platform::XmlElement* listed = manifest ? child(*manifest, "hashes") : nullptr;
        if (!listed) continue;
        for (const platform::XmlElement& hash : listed->children)
            if (const auto* path = child(hash, "path"), *xxh64 = child(hash, "xxh64"); path && xxh64)
                hashes[path->text] = xxh64->text;
    }
    return hashes;
}

TEST(IngestRun, RefusesBadArgumentsWithExitCodeTwo) {
    TempDir dir;
    struct Case {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {"", "--source is missing"},
        {"--source a", "--dest is missing"},
        {"--source a --dest b --dest c --dest d", "at most two --dest"},
        {"--source a --dest b --verification twice", "unknown verification \"twice\""},
        {"--source a --dest b --log xml", "unknown log format \"xml\""},
        {"--source a --dest b --colour red", "unknown option --colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto outcome = ingest_run(dir, c.arguments);
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("usage: ingest_run"), std::string::npos);
    }
}

TEST(IngestRun, CopiesACardToBothDestinationsAndCopiesNothingTheSecondTime) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::size_t>> card = {{"DCIM/100CANON/IMG_0001.JPG", 70'000},
                                                                   {"DCIM/100CANON/IMG_0002.CR2", 5 * 1024 * 1024},
                                                                   {"PRIVATE/M4ROOT/CLIP/C0001.MP4", 9 * 1024 * 1024},
                                                                   {"DCIM/100CANON/ZOOM0001.WAV", 4096}};
    std::uint32_t seed = 1;
    for (const auto& [path, size] : card) testing::write_file(dir / "card" / path, testing::random_bytes(size, seed++));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --dest " + (dir / "b").string() + " --log none";

    const auto first = ingest_run(dir, arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto summary = last_line(first.out);
    EXPECT_EQ(summary["files"], 4);
    EXPECT_GT(summary["plan_seconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["destinations"].size(), 2u);
    for (const auto& destination : summary["destinations"]) {
        EXPECT_EQ(destination["state"], "Verified");  // read back, as the settings' verification asks
        EXPECT_EQ(destination["copied"], 4);
        EXPECT_EQ(destination["failed"], 0);
    }
    // The paths' text: each source, and each copy and its sidecar beside it.
    std::size_t path_bytes = 0;
    for (const auto& [path, size] : card) path_bytes += (dir / "card" / path).string().size();
    for (const auto& root : {dir / "a", dir / "b"}) {
        for (const auto& [path, size] : card) {
            const auto name = std::filesystem::path(path).filename().string();
            const auto copies = files_named(root, name);
            ASSERT_EQ(copies.size(), 1u) << name;
            EXPECT_EQ(testing::read_file(copies[0]), testing::read_file(dir / "card" / path));
            path_bytes += copies[0].string().size() + copies[0].parent_path().string().size() + 1 +
                          copies[0].stem().string().size() + std::string(".xmp").size();
        }
        EXPECT_TRUE(testing::part_files(root).empty());
    }
    EXPECT_EQ(summary["path_bytes"], path_bytes);

    const auto second = ingest_run(dir, arguments);
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const auto again = last_line(second.out);
    EXPECT_EQ(again["files"], 0);
    for (const auto& destination : again["destinations"]) EXPECT_EQ(destination["copied"], 0);
}

// Two Latin-1 names that look the same as text ("\uFFFDt\uFFFD.jpg") are two files: a re-run finds each
// one's own copy and copies nothing, however often it runs.
TEST(IngestRun, ReRunsOfNamesThatAreNotUtf8CopyNothing) {
    TempDir dir;
    const std::string names[] = {"\xE8t\xE8.jpg", "\xE9t\xE9.jpg"};
    std::uint32_t seed = 7;
    for (const std::string& name : names)
        testing::write_file(dir / "card/DCIM/100CANON" / name, testing::random_bytes(30'000, seed++));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --dest " + (dir / "b").string() + " --log none";
    const auto first = ingest_run(dir, arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto first_summary = last_line(first.out);  // held: the loop walks a part of it
    for (const auto& destination : first_summary["destinations"]) EXPECT_EQ(destination["copied"], 2);
    for (const char* run : {"second", "third"}) {
        SCOPED_TRACE(run);
        const auto again = ingest_run(dir, arguments);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        const auto summary = last_line(again.out);
        EXPECT_EQ(summary["files"], 0);
        for (const auto& destination : summary["destinations"]) EXPECT_EQ(destination["copied"], 0);
    }
    for (const auto& root : {dir / "a", dir / "b"}) {
        std::size_t copies = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            copies += entry.is_regular_file() && entry.path().extension() == ".jpg";
        EXPECT_EQ(copies, 2u) << root;
        for (const std::string& name : names) {
            const auto found = files_named(root, name);
            ASSERT_EQ(found.size(), 1u) << root;
            EXPECT_EQ(testing::read_file(found[0]), testing::read_file(dir / "card/DCIM/100CANON" / name));
        }
    }
}

// A card written by a system that tells IMG_0001.JPG and img_0001.jpg apart: the second is copied as
// img_0001_1.jpg, as it must be on a drive that does not (and as the Windows build names it), on both
// destinations; a re-run finds both.
TEST(IngestRun, CopiesNamesAlikeButForCaseUnderNamesOfTheirOwn) {
    TempDir dir;
    testing::write_file(dir / "card/case/IMG_0001.JPG", testing::random_bytes(30'000, 1));
    testing::write_file(dir / "card/case/img_0001.jpg", testing::random_bytes(40'000, 2));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --dest " + (dir / "b").string() + " --log csv";
    const auto first = ingest_run(dir, arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto first_summary = last_line(first.out);  // held: the loop walks a part of it
    for (const auto& destination : first_summary["destinations"]) EXPECT_EQ(destination["copied"], 2);
    for (const auto& root : {dir / "a", dir / "b"}) {
        SCOPED_TRACE(root);
        for (const auto& [source, copy] :
             {std::pair{"IMG_0001.JPG", "IMG_0001.JPG"}, {"img_0001.jpg", "img_0001_1.jpg"}}) {
            const auto found = files_named(root, copy);
            ASSERT_EQ(found.size(), 1u) << copy;
            EXPECT_EQ(testing::read_file(found[0]), testing::read_file(dir / "card/case" / source));
        }
        EXPECT_TRUE(files_named(root, "img_0001.jpg").empty());
    }
    const auto again = ingest_run(dir, arguments);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(last_line(again.out)["files"], 0);
}

// The program's own ingest: a Sony card gives its clips with their metadata files and leaves the thumbnails,
// and a skip rule of the settings leaves out what it names; without the rule that file is copied too.
TEST(IngestRun, HonoursTheCardsLayoutAndTheSkipRules) {
    TempDir dir;
    std::uint32_t seed = 11;
    for (const char* path :
         {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0001M01.XML", "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG",
          "DCIM/100MSDCF/DSC00001.ARW", "DCIM/100MSDCF/DSC00002.JPG"})
        testing::write_file(dir / "card" / path, testing::random_bytes(5000, seed++));
    settings::Settings skipping;
    skipping.ingest.templates.photos.skip_files = "*.JPG";
    ASSERT_TRUE(skipping.save(dir / "settings.json"));
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> copied;
    } cases[] = {
        {"with the rule",
         " --settings " + (dir / "settings.json").string(),
         {"C0001.MP4", "C0001M01.XML", "DSC00001.ARW"}},
        {"without it", "", {"C0001.MP4", "C0001M01.XML", "DSC00001.ARW", "DSC00002.JPG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = dir / (std::string(c.name) + " a"), b = dir / (std::string(c.name) + " b");
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest '" + a.string() +
                                                 "' --dest '" + b.string() + "' --log none" + c.settings);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_EQ(last_line(outcome.out)["files"], c.copied.size());
        for (const auto& root : {a, b}) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, c.copied) << root;
        }
    }
}

// A project name longer than a folder's name may be: refused before the copy, naming the folder, and
// nothing is written.
TEST(IngestRun, RefusesAFolderNameTheDriveCannotHold) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(30'000, 3));
    settings::Settings long_project;
    long_project.ingest.project = std::string(300, 'p');
    ASSERT_TRUE(long_project.save(dir / "settings.json"));
    std::filesystem::create_directories(dir / "a");
    const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                             " --log none --settings " + (dir / "settings.json").string());
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_NE(outcome.err.find("Template: IMG_0001.JPG: the project makes the folder name " + std::string(300, 'p') +
                               " 300 bytes long"),
              std::string::npos)
        << outcome.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "a"));
}

// What the card's layout does not take stays on the card and is named, in the summary and the report; a
// folder that cannot be listed is an error of the run, which then does not end Done.
TEST(IngestRun, NamesWhatStaysOnTheCardAndTheFoldersItCouldNotRead) {
    TempDir dir;
    std::uint32_t seed = 21;
    for (const char* path : {"PRIVATE/M4ROOT/CLIP/C0001.MP4", "PRIVATE/M4ROOT/CLIP/C0001M01.XML",
                             "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", "PRIVATE/M4ROOT/MEDIAPRO.XML",
                             "PRIVATE/M4ROOT/STATUS.BIN", "AUDIO/ZOOM0001.WAV", "PRIVATE/M4ROOT/CLIP/C0001.BIM"})
        testing::write_file(dir / "card" / path, testing::random_bytes(3000, seed++));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --log none";
    const auto outcome = ingest_run(dir, arguments);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const auto summary = last_line(outcome.out);
    EXPECT_EQ(summary["files"], 2);
    EXPECT_EQ(summary["left_on_card"], nlohmann::json::parse(R"(["AUDIO/ZOOM0001.WAV", "PRIVATE/M4ROOT/MEDIAPRO.XML",
                                        "PRIVATE/M4ROOT/STATUS.BIN", "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG",
                                        "PRIVATE/M4ROOT/CLIP/C0001.BIM"])"));
    EXPECT_EQ(summary["unread_folders"], nlohmann::json::array());
    EXPECT_NE(outcome.err.find("AUDIO/ZOOM0001.WAV: Stays on card: outside the camera's folders."), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("PRIVATE/M4ROOT/CLIP/C0001.BIM: Stays on card: no photo, video or audio."),
              std::string::npos)
        << outcome.err;

    const testing::DeepFolder deep(dir / "card/AUDIO");
    ASSERT_FALSE(deep.unreachable().empty()) << "the chain of folders could not be made";
    const auto unread = ingest_run(dir, arguments);
    EXPECT_EQ(unread.exit_code, 1) << unread.err;
    const auto unread_summary = last_line(unread.out);
    const std::string below = deep.unreachable().lexically_relative(dir / "card").string();
    EXPECT_EQ(unread_summary["unread_folders"], nlohmann::json::array({below}));
    // The destination holds every file read (from the first run), as the window shows it; the run is still no
    // clean one.
    EXPECT_EQ(unread_summary["destinations"][0]["state"], "Done");
    EXPECT_NE(unread.err.find("Error " + below + ": Could not be read: File name too long"), std::string::npos);
}

// The capture dates name the copies, read through ExifTool before the names are given; without it the
// summary says they were not read, and the file times name them.
TEST(IngestRun, NamesPhotosByTheirCaptureDates) {
    for (const char* tool : {"ffmpeg", "exiftool"})
        if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const auto photo = dir / "card/DCIM/100CANON/IMG_0001.JPG";
    std::filesystem::create_directories(photo.parent_path());
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=64x48 -frames:v 1", photo));
    ASSERT_EQ(std::system(("exiftool -q -overwrite_original -DateTimeOriginal='2023:11:02 10:00:00' '" +
                           photo.string() + "' && touch -m -d '2024-05-17 09:05:00' '" + photo.string() + "'")
                              .c_str()),
              0);
    struct Case {
        const char* exiftool;
        const char* read;
        const char* folder;
    } cases[] = {{"on", "read", "2023/11 November"}, {"off", "not read", "2024/05 May"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exiftool);
        const auto a = dir / c.exiftool;
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + a.string() +
                                                 " --log none --exiftool " + c.exiftool);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_EQ(last_line(outcome.out)["capture_times"], c.read);
        EXPECT_TRUE(std::filesystem::exists(a / c.folder / "IMG_0001.JPG")) << c.folder;
    }
}

// The settings are read as the program imports them, its size limit included: a clip given by mistake is
// refused unread, and the refusal is one line, not the file.
TEST(IngestRun, RefusesASettingsFileItCannotRead) {
    TempDir dir;
    testing::write_file(dir / "settings.json", "{\"ingest\": ");
    testing::write_file(dir / "clip.json", "");
    std::filesystem::resize_file(dir / "clip.json", 300 * 1024 * 1024);
    const std::pair<const char*, const char*> cases[] = {
        {"settings.json", "the file is not JSON"},
        {"missing.json", "cannot read the file: No such file or directory"},
        {"clip.json", "cannot read the file: it is larger than any settings file can be (over 16 MiB)"},
    };
    for (const auto& [name, says] : cases) {
        SCOPED_TRACE(name);
        const auto outcome = ingest_run(dir, "--source a --dest b --settings " + (dir / name).string());
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_NE(outcome.err.find((dir / name).string() + ": " + says), std::string::npos) << outcome.err;
        EXPECT_LT(outcome.err.size(), 4096u);
    }
}

TEST(IngestRun, HelpPrintsTheUsage) {
    TempDir dir;
    for (const char* option : {"--help", "-h", "--source a --help"}) {
        SCOPED_TRACE(option);
        const auto outcome = ingest_run(dir, option);
        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_TRUE(outcome.out.starts_with("usage: ingest_run")) << outcome.out;
        EXPECT_EQ(outcome.err, "");
    }
}

// No link on the card is followed: a file that leads to a file of the card is that file, copied once; one that
// leads out of the card stays on it, said so.
TEST(IngestRun, SkipsLinksAndLinkLoopsOnTheCard) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    testing::write_file(dir / "outside/SECRET.JPG", testing::random_bytes(70'000, 2));
    std::filesystem::create_directory_symlink("loop", dir / "card/DCIM/loop");
    std::filesystem::create_directory_symlink("..", dir / "card/DCIM/up");
    std::filesystem::create_symlink("100CANON/IMG_0001.JPG", dir / "card/DCIM/IMG_0002.JPG");
    std::filesystem::create_symlink("../../../outside/SECRET.JPG", dir / "card/DCIM/100CANON/IMG_0003.JPG");
    const auto outcome = ingest_run(
        dir, "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() + " --log none");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const auto summary = last_line(outcome.out);
    EXPECT_EQ(summary["files"], 1);
    EXPECT_EQ(files_named(dir / "a", "IMG_0001.JPG").size(), 1u);
    EXPECT_TRUE(files_named(dir / "a", "IMG_0002.JPG").empty());
    EXPECT_TRUE(files_named(dir / "a", "IMG_0003.JPG").empty());
    EXPECT_EQ(summary["left_on_card"], nlohmann::json::array({"DCIM/100CANON/IMG_0003.JPG"}));
    EXPECT_NE(outcome.err.find("DCIM/100CANON/IMG_0003.JPG: Stays on card: a link that leads out of the card."),
              std::string::npos)
        << outcome.err;
}

// A source that is a file is said to be one, in the words of every system.
TEST(IngestRun, SaysASourceThatIsAFileIsNoFolder) {
    TempDir dir;
    testing::write_file(dir / "IMG_0001.JPG", testing::random_bytes(7'000, 1));
    const auto outcome = ingest_run(
        dir, "--source " + (dir / "IMG_0001.JPG").string() + " --dest " + (dir / "a").string() + " --log none");
    EXPECT_NE(outcome.exit_code, 0);
    EXPECT_NE(outcome.err.find("Can't read " + (dir / "IMG_0001.JPG").string() + ": it is a file, not a folder"),
              std::string::npos)
        << outcome.err;
}

TEST(IngestRun, SkipsNamedPipesOnTheCardAndSaysSo) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    ASSERT_EQ(::mkfifo((dir / "card/DCIM/100CANON/IMG_0002.JPG").c_str(), 0644), 0);
    // A run held by the pipe would never end: it is stopped after a minute.
    const auto outcome = ingest_run(
        dir, "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() + " --log none", "timeout 60 ");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_EQ(last_line(outcome.out)["files"], 1);
    EXPECT_NE(
        outcome.err.find("skipping " + (dir / "card/DCIM/100CANON/IMG_0002.JPG").string() + ": not a regular file"),
        std::string::npos)
        << outcome.err;
    EXPECT_EQ(files_named(dir / "a", "IMG_0001.JPG").size(), 1u);
}

// The window's refusals, by the folders the paths lead to: through a link they are the folders it reaches.
TEST(IngestRun, RefusesDestinationsInsideTheSourceOrOneAnother) {
    TempDir dir;
    testing::write_file(dir / "card/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    std::filesystem::create_directories(dir / "b");
    std::filesystem::create_directory_symlink(dir / "card", dir / "card link");
    std::filesystem::create_directory_symlink(dir / "b", dir / "b link");
    const std::string card = (dir / "card").string(), b = (dir / "b").string();
    struct Case {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {"--dest " + card + "/copies", "A destination can't be inside the source."},
        {"--dest '" + (dir / "card link/copies").string() + "'", "A destination can't be inside the source."},
        {"--dest " + b + " --dest '" + (dir / "card link").string() + "'", "A destination can't be inside the source."},
        {"--dest " + b + " --dest " + b + "/", "The backup can't be the primary folder, or inside it."},
        {"--dest " + b + " --dest '" + (dir / "b link/backup").string() + "'",
         "The backup can't be the primary folder, or inside it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto outcome = ingest_run(dir, "--source " + card + " --log none " + c.arguments);
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "card/copies"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "b"));
}

TEST(IngestRun, RefusesADestinationInsideTheSourceThroughABindMount) {
    if (!testing::running_as_root()) GTEST_SKIP() << "a bind mount needs root";
    TempDir dir;
    testing::write_file(dir / "card/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    std::filesystem::create_directories(dir / "view");
    ASSERT_EQ(::mount((dir / "card").c_str(), (dir / "view").c_str(), nullptr, MS_BIND, nullptr), 0);
    const auto outcome = ingest_run(
        dir, "--source " + (dir / "card").string() + " --dest " + (dir / "view/copies").string() + " --log none");
    ::umount2((dir / "view").c_str(), MNT_DETACH);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_NE(outcome.err.find("A destination can't be inside the source."), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "card/copies"));
}

TEST(IngestRun, LeavesTransferLogsOrAscMhlOnEveryDestination) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    for (const std::string format : {"csv", "ascmhl"}) {
        SCOPED_TRACE(format);
        const auto a = dir / (format + "-a"), b = dir / (format + "-b");
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + a.string() +
                                                 " --dest " + b.string() + " --log " + format);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        for (const auto& root : {a, b}) {
            if (format == "csv") {
                const auto logs = std::filesystem::directory_iterator(root / "Transfer logs");
                const auto log = testing::read_file(logs->path());
                EXPECT_TRUE(log.starts_with("path,size,modified,xxh64,result,source\n")) << log;
                EXPECT_NE(log.find(",copied,"), std::string::npos) << log;
                continue;
            }
            const auto chain = root / "ascmhl/ascmhl_chain.xml";
            ASSERT_TRUE(std::filesystem::exists(chain));
            std::size_t manifests = 0;
            for (const auto& entry : std::filesystem::directory_iterator(root / "ascmhl")) {
                if (entry.path().extension() != ".mhl") continue;
                ++manifests;
                const auto text = testing::read_file(entry.path());
                EXPECT_NE(text.find("IMG_0001.JPG</path>"), std::string::npos);
                EXPECT_NE(text.find("ZOOM0001.WAV</path>"), std::string::npos);
                if (testing::have_program("xmllint")) {
                    EXPECT_EQ(std::system(("xmllint --noout '" + entry.path().string() + "'").c_str()), 0);
                }
            }
            EXPECT_EQ(manifests, 1u);
        }
    }
}

// After a CSV run an ASC MHL run of the same card to the same ext4 drives copies nothing again: a name that is
// not UTF-8, which the CSV run kept as the card's bytes, is the copy already there, not one to make again under
// its text. The run says which copies it checks against the card for the history, how many of how many, and
// the copy it cannot list.
TEST(IngestRun, AnAscMhlRunAfterACsvRunFindsEveryCopyTheCsvRunLeft) {
    TempDir dir;
    const std::string latin = "\xE9t\xE9.jpg";
    testing::write_file(dir / "card/DCIM/100CANON" / latin, testing::random_bytes(30'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(40'000, 2));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --dest " + (dir / "b").string() + " --log ";
    const auto csv = ingest_run(dir, arguments + "csv");
    ASSERT_EQ(csv.exit_code, 0) << csv.err;

    const auto mhl = ingest_run(dir, arguments + "ascmhl");
    const auto summary = last_line(mhl.out);
    EXPECT_EQ(summary["files"], 0) << mhl.err;
    for (const auto& destination : summary["destinations"]) EXPECT_EQ(destination["copied"], 0);
    for (const auto& [root, where] : {std::pair{dir / "a", "primary"}, std::pair{dir / "b", "backup"}}) {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".jpg")
                copies.push_back(entry.path().filename());
        EXPECT_EQ(copies, std::vector<std::string>{latin}) << root;
        EXPECT_NE(mhl.err.find(fmt::format("checking copy 1 of 2 already there on the {}: ", where)), std::string::npos)
            << mhl.err;
        // Each line on its own: the log's lines of the other destination may come between them.
        EXPECT_NE(mhl.err.find(fmt::format("checking copy 2 of 2 already there on the {}: 2026/12 December/"
                                           "\\xE9t\\xE9.jpg, 40 KB of 70 KB\n",
                                           where)),
                  std::string::npos)
            << mhl.err;
        EXPECT_NE(mhl.err.find(fmt::format("checked 2 of 2 copies already there on the {}, 70 KB of 70 KB\n", where)),
                  std::string::npos)
            << mhl.err;
        EXPECT_EQ(reelwarden::reports::history_paths(root / "ascmhl").size(), 1u) << root;
    }
    // The copy the history cannot hold is named, and the run says so.
    EXPECT_NE(mhl.err.find("\\xE9t\\xE9.jpg was left out of the ASC MHL manifest: its name is not valid UTF-8."),
              std::string::npos)
        << mhl.err;
    EXPECT_EQ(mhl.exit_code, 1);
}

// A JPEG copy's colour profile is the same bytes in every run of the program: a second drive filled by a
// later run (another process, more than a second on) holds the first drive's copies, and both histories
// give them the same XXH64. The profile still reads as one, dated by itself.
TEST(IngestRun, EveryRunGivesAJpegTheSameCopyAndTheSameHistory) {
    for (const char* tool : {"ffmpeg", "exiftool"})
        if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const auto folder = dir / "card/DCIM/100CANON";
    std::filesystem::create_directories(folder);
    struct Photo {
        const char* name;
        const char* colour_space;  // as the camera's EXIF gives it, or none
        const char* profile;
    } photos[] = {{"IMG_0001.JPG", nullptr, "ProPhoto RGB"}, {"IMG_0002.JPG", "sRGB", "sRGB IEC61966-2.1"}};
    for (const Photo& photo : photos) {
        ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=64x48 -frames:v 1", folder / photo.name));
        if (photo.colour_space) {
            ASSERT_TRUE(testing::run_tool(std::string("exiftool -q -overwrite_original -EXIF:ColorSpace=") +
                                          photo.colour_space + " " + testing::quoted(folder / photo.name)));
        }
    }
    for (const char* drive : {"first", "second"}) {
        if (drive == std::string("second")) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " +
                                                 (dir / drive).string() + " --log ascmhl --exiftool off");
        ASSERT_EQ(outcome.exit_code, 0) << drive << ": " << outcome.err;
    }
    for (const Photo& photo : photos) {
        SCOPED_TRACE(photo.name);
        const auto first = file_named(dir / "first", photo.name), second = file_named(dir / "second", photo.name);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        EXPECT_NE(testing::read_file(first), testing::read_file(folder / photo.name)) << "no profile embedded";
        EXPECT_TRUE(testing::read_file(first) == testing::read_file(second)) << "the two runs' copies differ";
        EXPECT_EQ(exiftool_tags(first,
                                "-ICC_Profile:ProfileDescription -ICC_Profile:ProfileClass "
                                "-ICC_Profile:ColorSpaceData -ICC_Profile:ProfileDateTime"),
                  std::string(photo.profile) + "\nDisplay Device Profile\nRGB\n2024:01:01 00:00:00\n");
    }
    for (const char* drive : {"first", "second"})
        EXPECT_EQ(testing::ascmhl_history_faults(dir / drive), std::vector<std::string>{}) << drive;
    const auto hashes = history_hashes(dir / "first");
    EXPECT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes, history_hashes(dir / "second"));
}

// ingest_run sets its ingest up from the settings as the Ingest window does: with the profile embedded, a
// JPEG copy carries the default profile, and an applied metadata template is written into the copy's
// sidecar; with both off the copy is the card's file and no sidecar is made.
TEST(IngestRun, CopiesTakeTheProfileAndTheMetadataTemplateOfTheSettings) {
    for (const char* tool : {"ffmpeg", "exiftool"})
        if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const auto photo = dir / "card/DCIM/100CANON/IMG_0001.JPG";
    std::filesystem::create_directories(photo.parent_path());
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=blue:s=64x48 -frames:v 1", photo));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        settings::Settings settings;
        settings.color.default_profile = "Display P3";
        settings.color.embed_in_jpegs = on;
        settings.ingest.apply_template = on;
        settings.metadata_template.fields = {{"creator", "Jo Doe"}, {"copyright", "\u00a9 2026 Studio"}};
        const auto file = dir / (on ? "on.json" : "off.json");
        ASSERT_TRUE(settings.save(file));
        const auto dest = dir / (on ? "on" : "off");
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + dest.string() +
                                                 " --log none --settings " + file.string());
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_EQ(last_line(outcome.out)["capture_times"], "read");
        const auto copy = file_named(dest, "IMG_0001.JPG");
        ASSERT_FALSE(copy.empty());
        const auto sidecar = std::filesystem::path(copy).replace_extension(".xmp");
        if (on) {
            EXPECT_EQ(exiftool_tags(copy, "-ICC_Profile:ProfileDescription"), "Display P3\n");
            EXPECT_EQ(exiftool_tags(sidecar, "-XMP-dc:Creator -XMP-dc:Rights"), "Jo Doe\n\u00a9 2026 Studio\n");
        } else {
            EXPECT_EQ(testing::read_file(copy), testing::read_file(photo));
            EXPECT_FALSE(std::filesystem::exists(sidecar));
        }
    }
}

// A destination whose name is not UTF-8 is a folder like any other (a name is bytes): the copies go there,
// and the summary names it, and what stays on a card of such a name, in the escaped form.
TEST(IngestRun, CopiesToADestinationWhoseNameIsNotUtf8) {
    TempDir dir;
    const auto card = dir / "card\xE9";
    testing::write_file(card / "DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(30'000, 4));
    testing::write_file(card / "MISC/n\xE8.txt", "not a media folder");
    const auto a = dir / "a\xFF", b = dir / "b\xFE";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    for (const char* log : {"none", "csv"}) {
        SCOPED_TRACE(log);
        const auto outcome = ingest_run(dir, "--source " + testing::quoted(card) + " --dest " + testing::quoted(a) +
                                                 " --dest " + testing::quoted(b) + " --log " + log);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        const auto summary = last_line(outcome.out);
        ASSERT_EQ(summary["destinations"].size(), 2u);
        EXPECT_EQ(summary["destinations"][0]["root"], (dir / "a").string() + "\\xFF");
        EXPECT_EQ(summary["destinations"][1]["root"], (dir / "b").string() + "\\xFE");
        EXPECT_EQ(summary["left_on_card"], nlohmann::json::array({"MISC/n\\xE8.txt"}));
        for (const auto& root : {a, b}) {
            const auto copy = file_named(root, "IMG_0001.JPG");
            ASSERT_FALSE(copy.empty()) << root;
            EXPECT_EQ(testing::read_file(copy), testing::read_file(card / "DCIM/100CANON/IMG_0001.JPG"));
        }
    }
    EXPECT_TRUE(std::filesystem::exists(a / "Transfer logs"));
}

// A destination folder named with a control character: each run's ASC MHL generation joins one history that
// verifies (xmllint reads its chain and manifests), the second run's appended to the first's.
TEST(IngestRun, ADestinationNamedWithAControlCharacterKeepsOneAscMhlHistory) {
    TempDir dir;
    const auto dest = dir / "Cam\x01";
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        SCOPED_TRACE(name);
        testing::write_file(dir / "card/DCIM/100CANON" / name, testing::random_bytes(70'000, name[7]));
        const auto outcome = ingest_run(
            dir, "--source " + (dir / "card").string() + " --dest '" + dest.string() + "' --log ascmhl");
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_EQ(testing::ascmhl_history_faults(dest), std::vector<std::string>{});
        EXPECT_EQ(testing::ascmhl_unlisted_files(dest), std::vector<std::string>{});
        if (!testing::have_program("xmllint")) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dest / "ascmhl")) {
            if (entry.path().extension() != ".mhl" && entry.path().extension() != ".xml") continue;
            EXPECT_EQ(std::system(("xmllint --noout '" + entry.path().string() + "'").c_str()), 0) << entry.path();
        }
    }
    const auto chain = testing::read_file(dest / "ascmhl/ascmhl_chain.xml");
    EXPECT_NE(chain.find("<hashlist sequencenr=\"2\">"), std::string::npos) << chain;
    EXPECT_FALSE(std::filesystem::exists(dest / "ascmhl/ascmhl_chain.xml.damaged"));
}

TEST(IngestRun, AFullBackupEndsWithExitCodeOne) {
    if (!testing::running_as_root()) GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    // Room for the bytes, which the room check measures before the copy, but inodes for the backup's
    // folders alone: the drive fills up at the copy.
    testing::TmpfsMount small(dir / "small", "100m,nr_inodes=3");
    ASSERT_TRUE(small.mounted());
    testing::write_file(dir / "card/C0001.MP4", testing::random_bytes(3 * 1024 * 1024, 1));
    const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                             " --dest " + small.path().string() + " --verification transfer");
    EXPECT_EQ(outcome.exit_code, 1);
    const auto summary = last_line(outcome.out);
    EXPECT_EQ(summary["destinations"][0]["state"], "Done");
    EXPECT_EQ(summary["destinations"][1]["state"], "Full");
    EXPECT_NE(outcome.err.find("is full. Backup stopped."), std::string::npos) << outcome.err;
}

// The driver's state of each destination is the transfer window's, and its exit code says whether every
// destination ended clean: a run whose history could not be written (a file holds its folder's name) is done
// with problems there and fails, however whole the copies are.
TEST(IngestRun, EndsAsTheWindowShowsAndFailsWhereADestinationIsNotClean) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(20'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/\xE9t\xE9.jpg", testing::random_bytes(20'000, 2));
    struct Case {
        std::string why;
        std::string options;
        std::string state;
        int exit_code;
    };
    const Case cases[] = {
        {"read back", "--verification source-and-destination --log csv", "Verified", 0},
        {"sizes only", "--verification transfer --log csv", "Done", 0},
        {"a history that cannot be written", "--verification transfer --log ascmhl", "Done with problems", 1},
    };
    testing::write_file(dir / "a history that cannot be written/ascmhl", "not a folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto root = dir / c.why;
        const auto outcome = ingest_run(
            dir, "--source " + (dir / "card").string() + " --dest '" + root.string() + "' " + c.options);
        EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.err;
        const auto summary = last_line(outcome.out);
        ASSERT_EQ(summary["destinations"].size(), 1u);
        EXPECT_EQ(summary["destinations"][0]["state"], c.state);
        EXPECT_EQ(summary["destinations"][0]["copied"], 2);
    }
}

// What a kill left in a folder of a destination: the names ending in `ending`.
std::vector<std::string> names_ending_in(const std::filesystem::path& folder, std::string_view ending) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(ending)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Killed by its signal, whether the shell ran the driver itself or as its child.
bool killed(const Outcome& outcome) { return outcome.exit_code == -1 || outcome.exit_code == 128 + SIGKILL; }

// A kill at the chain's rename (here of the first generation, so there is no chain yet) leaves the manifest
// and no chain at all, never an empty one; the re-run, with nothing new to copy, lists the manifest in a
// new chain, and the next generation follows it: the history verifies after every run.
TEST(IngestRun, AKillAtTheChainsRenameLeavesAHistoryTheNextRunsMend) {
    std::string why;
    const testing::RefusingFs fuse(testing::RefusingFs::Refuses::nothing, why, "/ascmhl_chain.xml");
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    const auto root = fuse.root() / "Day 1";
    const std::string arguments = "--source " + (dir / "card").string() + " --dest '" + root.string() +
                                  "' --log ascmhl";

    const auto first = ingest_run(dir, arguments);
    ASSERT_TRUE(killed(first)) << first.exit_code << first.err;
    EXPECT_FALSE(std::filesystem::exists(root / "ascmhl/ascmhl_chain.xml"));
    EXPECT_EQ(names_ending_in(root / "ascmhl", ".mhl").size(), 1u);
    EXPECT_EQ(names_ending_in(root / "ascmhl", ".tmp").size(), 1u);  // the chain the kill stopped

    const auto rerun = ingest_run(dir, arguments);
    ASSERT_EQ(rerun.exit_code, 0) << rerun.err;
    EXPECT_EQ(last_line(rerun.out)["files"], 0);
    EXPECT_EQ(testing::ascmhl_history_faults(root), std::vector<std::string>{});
    EXPECT_EQ(names_ending_in(root / "ascmhl", ".tmp"), std::vector<std::string>{});
    EXPECT_EQ(names_ending_in(root / "ascmhl", ".mhl").size(), 1u);

    testing::write_file(dir / "card/DCIM/100CANON/ZOOM0002.WAV", testing::random_bytes(8192, 3));
    const auto next = ingest_run(dir, arguments);
    ASSERT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(testing::ascmhl_history_faults(root), std::vector<std::string>{});
    EXPECT_EQ(names_ending_in(root / "ascmhl", ".mhl").size(), 2u);
    EXPECT_EQ(reports::history_paths(root / "ascmhl").size(), 3u);
}

// A kill at the log's naming leaves the only copy of the checksums in its temporary: the next run gives it
// the log's name, whole, beside its own log, which finds the copies already there.
TEST(IngestRun, AKillAtTheLogsNamingLeavesALogTheNextRunNames) {
    std::string why;
    const testing::RefusingFs fuse(testing::RefusingFs::Refuses::nothing, why, ".csv");
    if (!why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    const auto root = fuse.root() / "Day 1";
    const std::string arguments = "--source " + (dir / "card").string() + " --dest '" + root.string() + "' --log csv";

    const auto first = ingest_run(dir, arguments);
    ASSERT_TRUE(killed(first)) << first.exit_code << first.err;
    const auto left = names_ending_in(root / "Transfer logs", ".tmp");
    ASSERT_EQ(left.size(), 1u);
    const std::string checksums = testing::read_file(root / "Transfer logs" / left[0]);
    EXPECT_EQ(std::count(checksums.begin(), checksums.end(), '\n'), 3) << checksums;
    EXPECT_EQ(checksums.find(",,"), std::string::npos) << checksums;  // every row has its XXH64

    const auto rerun = ingest_run(dir, arguments);
    ASSERT_EQ(rerun.exit_code, 0) << rerun.err;
    EXPECT_EQ(names_ending_in(root / "Transfer logs", ".tmp"), std::vector<std::string>{});
    const auto logs = names_ending_in(root / "Transfer logs", ".csv");
    ASSERT_EQ(logs.size(), 2u);
    const std::string meant = left[0].substr(0, left[0].find(".csv.") + 4);
    EXPECT_TRUE(std::find(logs.begin(), logs.end(), meant) != logs.end()) << meant;
    EXPECT_EQ(testing::read_file(root / "Transfer logs" / meant), checksums);
    for (const std::string& log : logs)
        if (log != meant) {
            EXPECT_NE(testing::read_file(root / "Transfer logs" / log).find(",already there,"), std::string::npos);
        }
}

// The files below the folders of `root` as the drive lists them (its own spelling of every folder), the
// records' folders left out, and the volume label that FUSE's FAT lists in the root as a file.
std::set<std::string> files_as_listed(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != decltype(it)(); ++it) {
        if (it.depth() == 0 && (it->path().filename() == "ascmhl" || it->path().filename() == "Transfer logs")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it.depth() > 0 && it->is_regular_file()) files.insert(base::utf8_path(it->path().lexically_relative(root)));
    }
    return files;
}

// The paths the CSV transfer logs on `root` name, in their first column.
std::set<std::string> csv_paths(const std::filesystem::path& root) {
    std::set<std::string> paths;
    for (const auto& log : std::filesystem::directory_iterator(root / "Transfer logs")) {
        const std::string text = testing::read_file(log.path());
        for (std::size_t start = text.find('\n') + 1; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            if (line.starts_with('"'))
                paths.insert(line.substr(1, line.find("\",", 1) - 1));
            else
                paths.insert(line.substr(0, line.find(',')));
        }
    }
    return paths;
}

// On drives that compare names without regard to case, a copy goes into the folder the drive holds (SHOOT/day
// one for Shoot/Day One), and card folders alike but for case (Sub/, sub/) are one folder there, spelt as the
// first one planned: the name rule keeps their files apart, and the records name every file as the drive
// lists it, so a re-run finds them all.
TEST(IngestRun, FoldersAreSpeltAsTheDriveHoldsThem) {
    using Format = testing::MountedImage::Format;
    std::string why;
    std::vector<std::unique_ptr<testing::MountedImage>> drives;
    for (const Format format : {Format::Fat, Format::ExFat}) {
        auto drive = testing::MountedImage::create(format, "SHUTTLE", why, 128);  // beyond the room kept free
        if (!drive) GTEST_SKIP() << "no case-insensitive drive: " << why;
        drives.push_back(std::move(drive));
    }
    TempDir dir;
    const auto card = dir / "card";
    const std::pair<const char*, std::uint32_t> photos[] = {{"Sub/A.JPG", 1}, {"Sub/B.JPG", 2}, {"sub/A.JPG", 3}};
    for (const auto& [path, seed] : photos)
        testing::write_file(card / path, testing::random_bytes(30'000 + seed, seed));
    // The other folder's photo is taken later, so the Sub/ group is planned first.
    const auto taken = std::filesystem::last_write_time(card / "Sub/A.JPG");
    std::filesystem::last_write_time(card / "sub/A.JPG", taken + std::chrono::minutes(1));
    settings::Settings kept;
    kept.ingest.templates.photos.folder = "Shoot/Day One";
    kept.ingest.templates.photos.structure = settings::FolderStructure::KeepCameraFolders;
    ASSERT_TRUE(kept.save(dir / "settings.json"));
    const std::map<std::string, std::string> expected = {{"SHOOT/day one/Sub/A.JPG", "Sub/A.JPG"},
                                                         {"SHOOT/day one/Sub/B.JPG", "Sub/B.JPG"},
                                                         {"SHOOT/day one/Sub/A_1.JPG", "sub/A.JPG"}};
    std::set<std::string> expected_paths;
    for (const auto& [copy, source] : expected) expected_paths.insert(copy);

    for (const std::string log : {"ascmhl", "csv"}) {
        SCOPED_TRACE(log);
        std::string destinations;
        for (const auto& drive : drives) {
            std::filesystem::remove_all(drive->root() / "SHOOT");
            std::filesystem::remove_all(drive->root() / "ascmhl");
            std::filesystem::remove_all(drive->root() / "Transfer logs");
            std::filesystem::create_directories(drive->root() / "SHOOT/day one");
            destinations += " --dest " + drive->root().string();
        }
        const std::string arguments = "--source " + card.string() + destinations + " --log " + log +
                                      " --exiftool off --settings " + (dir / "settings.json").string();
        const auto first = ingest_run(dir, arguments);
        ASSERT_EQ(first.exit_code, 0) << first.err;
        for (const auto& drive : drives) {
            SCOPED_TRACE(drive->root());
            EXPECT_EQ(files_as_listed(drive->root()), expected_paths);
            for (const auto& [copy, source] : expected)
                EXPECT_EQ(testing::read_file(drive->root() / copy), testing::read_file(card / source)) << copy;
            if (log == "ascmhl") {
                EXPECT_EQ(reports::history_paths(drive->root() / "ascmhl"), expected_paths);
                EXPECT_EQ(testing::ascmhl_history_faults(drive->root()), std::vector<std::string>{});
            } else {
                EXPECT_EQ(csv_paths(drive->root()), expected_paths);
            }
        }
        const auto again = ingest_run(dir, arguments);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
        for (const auto& drive : drives) EXPECT_EQ(files_as_listed(drive->root()), expected_paths);
    }
}

// A card's name with a character FAT and exFAT refuse takes "_" for it there, on both destinations, the clash
// rule giving a name already taken the next free one; the logs and the history name the copies as they stand,
// and a re-run finds them, also one to the primary alone. The primary is ext4, the backup FAT or exFAT through
// FUSE.
TEST(IngestRun, ANameWithCharactersTheBackupsDriveRefusesTakesThemAsUnderscores) {
    using Format = testing::MountedImage::Format;
    TempDir dir;
    const auto card = dir / "card";
    const std::map<std::string, std::string> expected = {{"Shoot/x_y.JPG", "x:y.JPG"},
                                                         {"Shoot/x_y_1.JPG", "x_y.JPG"},
                                                         {"Shoot/a_b_c_d_e_f_.JPG", "a<b>c|d\"e*f?.JPG"},
                                                         {"Shoot/tab_here.WAV", "tab\there.WAV"},
                                                         {"Shoot/Day 2.MOV", "Day 2.MOV"}};
    std::uint32_t seed = 1;
    for (const auto& [copy, source] : expected)
        testing::write_file(card / source, testing::random_bytes(20'000, ++seed));
    // x:y.JPG is taken first, so it keeps the name x_y.JPG and the card's own x_y.JPG takes the next.
    const auto taken = std::filesystem::last_write_time(card / "x:y.JPG");
    std::filesystem::last_write_time(card / "x_y.JPG", taken + std::chrono::minutes(1));
    settings::Settings flat;
    for (settings::MediaTemplate* tpl :
         {&flat.ingest.templates.photos, &flat.ingest.templates.video, &flat.ingest.templates.audio})
        tpl->folder = "Shoot";
    ASSERT_TRUE(flat.save(dir / "settings.json"));
    std::set<std::string> expected_paths;
    for (const auto& [copy, source] : expected) expected_paths.insert(copy);
    std::string why;
    for (const Format format : {Format::Fat, Format::ExFat}) {
        const auto backup = testing::MountedImage::create(format, "BACKUP", why, 128);
        if (!backup) GTEST_SKIP() << "no FAT or exFAT drive through FUSE: " << why;
        for (const std::string log : {"ascmhl", "csv"}) {
            SCOPED_TRACE(fmt::format("{} {}", format == Format::Fat ? "FAT" : "exFAT", log));
            const auto primary = dir / ("primary-" + log + std::to_string(static_cast<int>(format)));
            std::filesystem::create_directories(primary);
            std::filesystem::remove_all(backup->root() / "Shoot");
            std::filesystem::remove_all(backup->root() / "ascmhl");
            std::filesystem::remove_all(backup->root() / "Transfer logs");
            const std::string arguments = "--source " + card.string() + " --dest " + primary.string() + " --dest " +
                                          backup->root().string() + " --log " + log + " --exiftool off --settings " +
                                          (dir / "settings.json").string();
            const auto first = ingest_run(dir, arguments);
            ASSERT_EQ(first.exit_code, 0) << first.err;
            for (const std::filesystem::path& root : {primary, backup->root()}) {
                SCOPED_TRACE(root);
                EXPECT_EQ(files_as_listed(root), expected_paths);
                for (const auto& [copy, source] : expected)
                    EXPECT_EQ(testing::read_file(root / copy), testing::read_file(card / source)) << copy;
                if (log == "ascmhl") {
                    EXPECT_EQ(reports::history_paths(root / "ascmhl"), expected_paths);
                    EXPECT_EQ(testing::ascmhl_history_faults(root), std::vector<std::string>{});
                } else {
                    EXPECT_EQ(csv_paths(root), expected_paths);
                }
            }
            const auto again = ingest_run(dir, arguments);
            ASSERT_EQ(again.exit_code, 0) << again.err;
            EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
            // To the primary alone, whose drive holds the card's names as they are: the copies are there under
            // the names they took for the backup's drive, and none is made again under the card's.
            const auto alone = ingest_run(dir, "--source " + card.string() + " --dest " + primary.string() + " --log " +
                                                   log + " --exiftool off --settings " +
                                                   (dir / "settings.json").string());
            ASSERT_EQ(alone.exit_code, 0) << alone.err;
            EXPECT_EQ(last_line(alone.out)["files"], 0) << alone.err;
            EXPECT_EQ(files_as_listed(primary), expected_paths);
        }
    }
}

// Photos of their own colours in the card's DCIM/100CANON below `dir`; its path. The caller skips without
// ffmpeg.
std::filesystem::path card_of_photos(const TempDir& dir, const std::vector<std::string>& names) {
    const auto folder = dir / "card/DCIM/100CANON";
    std::filesystem::create_directories(folder);
    const char* colours[] = {"red", "blue", "green"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!testing::ffmpeg(fmt::format("-f lavfi -i color=c={}:s=64x48 -frames:v 1", colours[i % 3]),
                             folder / names[i]))
            ADD_FAILURE() << "ffmpeg made no " << names[i];
    return folder;
}

// A template that a photo's metadata, as ExifTool set it, makes refuse the card says which file, which value
// and where it came from; nothing is copied.
TEST(IngestRun, ARefusalAPhotosMetadataMakesNamesThePhoto) {
    for (const char* tool : {"ffmpeg", "exiftool"})
        if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const auto folder = card_of_photos(dir, {"IMG_0001.JPG", "IMG_0002.JPG"});
    struct Case {
        const char* name;
        std::string model;  // IMG_0002.JPG's
        const char* folder_template;
        const char* project;
        const char* rename;  // none: names kept
        std::string refused;
    };
    const Case cases[] = {
        {"a model of ..", "..", "{model}", "P", nullptr,
         "Template: IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed"},
        {"a model of .", ".", "{model}", "P", nullptr,
         "Template: IMG_0002.JPG: its camera model '.' makes the folder '.', which is not allowed"},
        {"a project of ' . '", "EOS R5", "{project}", " . ", nullptr,
         "Template: IMG_0001.JPG: the project ' . ' makes the folder '.', which is not allowed"},
        {"no model to rename by", "EOS R5", "", "P", "{model}",
         "Template: IMG_0001.JPG: its camera model is empty, which leaves the file name empty"},
        {"a model of 300 bytes", std::string(300, 'M'), "{model}", "P", nullptr,
         fmt::format("Template: IMG_0002.JPG: its camera model makes the folder name {} 300 bytes long, more "
                     "than the 255 a drive takes",
                     std::string(300, 'M'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(std::system(fmt::format("exiftool -q -overwrite_original -Model='{}' {}", c.model,
                                          testing::quoted(folder / "IMG_0002.JPG"))
                                  .c_str()),
                  0);
        settings::Settings by_model;
        by_model.ingest.templates.photos.folder = c.folder_template;
        by_model.ingest.project = c.project;
        by_model.ingest.templates.photos.rename = c.rename != nullptr;
        if (c.rename) by_model.ingest.templates.photos.name = c.rename;
        ASSERT_TRUE(by_model.save(dir / "settings.json"));
        const auto dest = dir / "dest";
        std::filesystem::create_directories(dest);
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + dest.string() +
                                                 " --log csv --settings " + (dir / "settings.json").string());
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_NE(outcome.err.find(c.refused), std::string::npos) << outcome.err;
        EXPECT_TRUE(std::filesystem::is_empty(dest));
    }
}

// A camera model that names a folder as a card's file is named: the folder the plan makes takes that name,
// and the file the next free one, so both are copied, and a re-run finds both.
TEST(IngestRun, AFolderTheTemplateMakesLeavesTheFileOfItsNameANameOfItsOwn) {
    for (const char* tool : {"ffmpeg", "exiftool"})
        if (!testing::have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    TempDir dir;
    const auto folder = card_of_photos(dir, {"IMG_0002.JPG", "IMG_0003.JPG"});
    ASSERT_EQ(
        std::system(("exiftool -q -overwrite_original -Model=IMG_0002.JPG " + testing::quoted(folder / "IMG_0003.JPG"))
                        .c_str()),
        0);
    settings::Settings by_model;
    by_model.ingest.templates.photos.folder = "{model}";
    ASSERT_TRUE(by_model.save(dir / "settings.json"));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --dest " + (dir / "b").string() + " --log csv --settings " +
                                  (dir / "settings.json").string();
    const auto first = ingest_run(dir, arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    for (const char* destination : {"a", "b"}) {
        SCOPED_TRACE(destination);
        const auto root = dir / destination;
        for (const char* copy : {"IMG_0002.JPG/IMG_0003.JPG", "IMG_0002_1.JPG"})
            EXPECT_TRUE(std::filesystem::is_regular_file(root / copy)) << copy;
        EXPECT_EQ(csv_paths(root), (std::set<std::string>{"IMG_0002.JPG/IMG_0003.JPG", "IMG_0002_1.JPG"}));
    }
    const auto again = ingest_run(dir, arguments);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
}

// A card in a folder of 250 characters, copied to destination folders of 240: every destination gets its
// transfer log or ASC MHL history, the run ends Done, and a re-run finds every copy in it.
TEST(IngestRun, FoldersOfLongNamesGetTheirRecords) {
    TempDir dir;
    const auto card = dir / std::string(250, 'c');
    testing::write_file(card / "DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(20'000, 1));
    for (const std::string log : {"csv", "ascmhl"}) {
        SCOPED_TRACE(log);
        const auto primary = dir / log / std::string(240, 'a'), backup = dir / log / std::string(240, 'b');
        const std::string arguments = "--source " + card.string() + " --dest " + primary.string() + " --dest " +
                                      backup.string() + " --log " + log + " --exiftool off";
        const auto first = ingest_run(dir, arguments);
        ASSERT_EQ(first.exit_code, 0) << first.err;
        for (const auto& root : {primary, backup}) {
            if (log == "csv") {
                EXPECT_EQ(csv_paths(root).size(), 1u);
            } else {
                EXPECT_EQ(reports::history_paths(root / "ascmhl").size(), 1u);
                EXPECT_EQ(testing::ascmhl_history_faults(root), std::vector<std::string>{});
            }
        }
        const auto again = ingest_run(dir, arguments);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
    }
}

// A photo smaller than the end of a file a re-run compares is found there as well as a large one, its copy
// grown by the colour profile embedded as the settings do by default.
TEST(IngestRun, AReRunFindsSmallAndLargeJpegsWithTheirProfiles) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const auto folder = dir / "card/DCIM/100CANON";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=8x8 -frames:v 1", folder / "IMG_0001.JPG"));
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -q:v 1", folder / "IMG_0002.JPG"));
    EXPECT_LT(std::filesystem::file_size(folder / "IMG_0001.JPG"), 1000u);
    EXPECT_GT(std::filesystem::file_size(folder / "IMG_0002.JPG"), 100'000u);
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "m1").string() +
                                  " --log none --exiftool off";
    const auto first = ingest_run(dir, arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        const auto copy = file_named(dir / "m1", name);
        ASSERT_FALSE(copy.empty()) << name;
        EXPECT_GT(std::filesystem::file_size(copy), std::filesystem::file_size(folder / name)) << "no profile";
    }
    for (int run = 0; run < 2; ++run) {
        const auto again = ingest_run(dir, arguments);
        EXPECT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
        EXPECT_EQ(again.err.find("differs"), std::string::npos) << again.err;
    }
    EXPECT_TRUE(files_named(dir / "m1", "IMG_0001_1.JPG").empty());
}

}  // namespace
}  // namespace reelwarden

namespace reelwarden {
namespace {

// A drive that keeps another byte of the manifest or of the chain than it was given: the history is read back
// before it takes its name, as the copies are, so none that a reader rejects is named, and the run ends with a
// problem there. A manifest changed later is named as a damaged generation by every run after.
TEST(IngestRun, AHistoryTheDriveKeptOtherBytesOfIsNeverNamed) {
    TempDir dir;
    for (int i = 1; i <= 4; ++i)
        testing::write_file(dir / fmt::format("card/DCIM/100CANON/IMG_000{}.JPG", i), testing::random_bytes(9000, i));
    struct Case {
        const char* name;
        testing::RefusingFs::Flip flip;
        std::size_t manifests_left;
    };
    const Case cases[] = {{"the manifest", {".mhl", 1000}, 0}, {"the chain", {"ascmhl_chain.xml", 200}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const testing::RefusingFs fuse(testing::RefusingFs::Refuses::nothing, why, {}, c.flip);
        if (!why.empty()) GTEST_SKIP() << why;
        const std::string card = " --source " + (dir / "card").string() + " --log ascmhl --exiftool off";
        const auto outcome = ingest_run(dir, "--dest '" + (fuse.root() / "Day 1").string() + "'" + card);
        EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
        EXPECT_EQ(last_line(outcome.out)["destinations"][0]["state"], "Done with problems");
        EXPECT_NE(outcome.err.find("Error : ASC MHL not written (the drive gave back other bytes than were written)."),
                  std::string::npos)
            << outcome.err;
        const auto root = fuse.folder() / "Day 1";
        EXPECT_EQ(names_ending_in(root / "ascmhl", ".mhl").size(), c.manifests_left);
        EXPECT_FALSE(std::filesystem::exists(root / "ascmhl/ascmhl_chain.xml"));

        // The same drive, mended: the next run lists what is there, and the history verifies.
        const auto mended = ingest_run(dir, "--dest '" + root.string() + "'" + card);
        ASSERT_EQ(mended.exit_code, 0) << mended.err;
        EXPECT_EQ(testing::ascmhl_history_faults(root), std::vector<std::string>{});
        EXPECT_EQ(testing::ascmhl_unlisted_files(root), std::vector<std::string>{});

        // A byte of a manifest changed since: every later run names that generation.
        const auto manifest = root / "ascmhl" / names_ending_in(root / "ascmhl", ".mhl").front();
        std::string bytes = testing::read_file(manifest);
        bytes[300] = static_cast<char>(~bytes[300]);
        testing::write_file(manifest, bytes);
        const auto later = ingest_run(dir, "--dest '" + root.string() + "'" + card);
        EXPECT_EQ(later.exit_code, 1) << later.err;
        EXPECT_NE(later.err.find("The ASC MHL history's generation 1 is damaged: its manifest " +
                                 manifest.filename().string() + " does not match the C4 id"),
                  std::string::npos)
            << later.err;
    }
}

// A history or a transfer log the settings ask for that is not written (the drive full, a file where its folder
// goes) makes the run one with problems on that destination, whole as its copies are. So does the local transfer
// log beside the settings, which is no destination's: each destination, its own records written, stays Verified,
// and the run still ends with problems.
TEST(IngestRun, AHistoryOrLogNotWrittenIsAProblemOfTheRun) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(70'000, 1));
    testing::write_file(dir / "card/DCIM/100CANON/ZOOM0001.WAV", testing::random_bytes(4096, 2));
    struct Case {
        const char* name;
        const char* log;
        const char* in_the_way;  // a file where the records' folder goes; none: the drive is full
        const char* says;
        bool beside_the_settings = false;  // `in_the_way` stands beside the settings file, not on the drive
    };
    const Case cases[] = {
        {"a full drive, ASC MHL", "ascmhl", nullptr,
         "Error : ASC MHL not written (No space left on device (os error 28))."},
        {"a full drive, CSV", "csv", nullptr,
         "Error : Transfer log not written (No space left on device (os error 28))."},
        {"a file named ascmhl", "ascmhl", "ascmhl", "Error : ASC MHL not written ("},
        {"a file named Transfer logs", "csv", "Transfer logs", "Error : Transfer log not written ("},
        {"a file named logs beside the settings", "csv", "logs", "Error : Local transfer log not written (", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<testing::TmpfsMount> small;
        std::filesystem::path root = dir / c.name;
        std::string settings;
        if (c.beside_the_settings) {
            const auto config = dir / (std::string(c.name) + " config");
            testing::write_file(config / "settings.json", R"({"transfers": {}})");
            testing::write_file(config / c.in_the_way, "not a folder");
            settings = " --settings '" + (config / "settings.json").string() + "'";
        } else if (c.in_the_way) {
            testing::write_file(root / c.in_the_way, "not a folder");
        } else {
            if (!testing::running_as_root()) continue;  // a small tmpfs needs root
            // Inodes for the copies and their folders, none left for the records.
            small.emplace(root, "100m,nr_inodes=7");
            ASSERT_TRUE(small->mounted());
        }
        const auto outcome = ingest_run(dir, "--source " + (dir / "card").string() + " --dest '" + root.string() +
                                                 "' --exiftool off --log " + c.log + settings);
        EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
        const auto summary = last_line(outcome.out);
        EXPECT_EQ(summary["destinations"][0]["state"], c.beside_the_settings ? "Verified" : "Done with problems");
        EXPECT_EQ(summary["destinations"][0]["copied"], 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(files_named(root, "IMG_0001.JPG").size(), 1u);
    }
}

}  // namespace
}  // namespace reelwarden

namespace reelwarden {
namespace {

// A card's name that is not UTF-8 where the destination (exFAT keeps names as UTF-16) or its history (UTF-8
// XML) cannot hold it: the copy takes the name's text, each odd byte as U+FFFD, and two such names are kept
// apart by the clash rule, so both land, the history lists them, and a re-run finds them.
TEST(IngestRun, ANameThatIsNotUtf8TakesItsTextWhereTheDriveOrItsHistoryHoldsOnlyText) {
    TempDir dir;
    testing::write_file(dir / "card/Sub/caf\xE9.jpg", testing::random_bytes(20'000, 1));
    testing::write_file(dir / "card/Sub/caf\xE8.jpg", testing::random_bytes(21'000, 2));
    std::string why;
    const auto exfat = testing::MountedImage::create(testing::MountedImage::Format::ExFat, "SHUTTLE", why, 128);
    struct Case {
        const char* name;
        std::filesystem::path root;
        const char* log;
    };
    std::vector<Case> cases = {{"ext4 with an ASC MHL history", dir / "ext4", "ascmhl"}};
    if (exfat) cases.push_back({"exFAT through FUSE", exfat->root(), "none"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments = "--source " + (dir / "card").string() + " --dest " + c.root.string() +
                                      " --exiftool off --log " + c.log;
        const auto first = ingest_run(dir, arguments);
        ASSERT_EQ(first.exit_code, 0) << first.err;
        EXPECT_EQ(last_line(first.out)["destinations"][0]["copied"], 2);
        const auto one = file_named(c.root, "caf\uFFFD.jpg"), other = file_named(c.root, "caf\uFFFD_1.jpg");
        ASSERT_FALSE(one.empty());
        ASSERT_FALSE(other.empty());
        const std::set<std::string> copies{testing::read_file(one), testing::read_file(other)};
        EXPECT_EQ(copies, (std::set<std::string>{testing::read_file(dir / "card/Sub/caf\xE9.jpg"),
                                                 testing::read_file(dir / "card/Sub/caf\xE8.jpg")}));
        if (std::string(c.log) == "ascmhl") {
            EXPECT_EQ(testing::ascmhl_history_faults(c.root), std::vector<std::string>{});
            EXPECT_EQ(testing::ascmhl_unlisted_files(c.root), std::vector<std::string>{});
        }
        const auto again = ingest_run(dir, arguments);
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(last_line(again.out)["files"], 0) << again.err;
    }
    if (!exfat) GTEST_SKIP() << "no exFAT drive through FUSE: " << why;
}

}  // namespace
}  // namespace reelwarden

namespace reelwarden {
namespace {

// A card file that cannot be read (a bad block 5 MB in) is on no destination: the summary says so, among what
// stays on the card and as a failed file of every destination, as the exit code and the report do.
TEST(IngestRun, ACardFileNotReadIsInTheSummary) {
    std::string why;
    const testing::RefusingFs card(testing::RefusingFs::Refuses::nothing, why, {}, {},
                                   testing::RefusingFs::Flip{"MVI_0002.MP4", 5 * 1024 * 1024});
    if (!why.empty()) GTEST_SKIP() << why;
    testing::write_file(card.folder() / "DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(30'000, 1));
    testing::write_file(card.folder() / "DCIM/100CANON/MVI_0002.MP4", testing::random_bytes(6 * 1024 * 1024, 2));
    TempDir dir;
    const auto outcome = ingest_run(dir, "--source " + card.root().string() + " --dest " + (dir / "a").string() +
                                             " --dest " + (dir / "b").string() + " --log none --exiftool off");
    EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
    const auto summary = last_line(outcome.out);
    EXPECT_EQ(summary["left_on_card"], nlohmann::json::array({"DCIM/100CANON/MVI_0002.MP4"}));
    for (const auto& destination : summary["destinations"]) {
        EXPECT_EQ(destination["copied"], 1);
        EXPECT_EQ(destination["failed"], 1);
    }
}

// Card names holding a line feed or \x01: each of the driver's lines naming them shows them escaped, as names that
// are not UTF-8 are, on a line of its own; the copies and the CSV log keep the names' bytes.
TEST(IngestRun, NamesWithControlCharactersAreShownEscapedAndKeptOnTheDrive) {
    TempDir dir;
    const std::string names[] = {"nl\nname.JPG", "ctl\x01.JPG"};
    for (std::uint32_t i = 0; i < 2; ++i)
        testing::write_file(dir / "card/DCIM/100CANON" / names[i], testing::random_bytes(20'000 + i, i + 1));
    // The lines name both: the program log's, and the ASC MHL history's refusal of \x01, which XML cannot hold.
    const auto history = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                             " --exiftool off --log ascmhl");
    EXPECT_EQ(history.exit_code, 1) << history.err;
    EXPECT_NE(history.err.find("/ctl\\x01.JPG was left out of the ASC MHL manifest: its name holds a control "
                               "character.\n"),
              std::string::npos)
        << history.err;
    EXPECT_NE(history.err.find("/nl\\x0Aname.JPG: "), std::string::npos) << history.err;
    EXPECT_EQ(history.err.find('\x01'), std::string::npos) << history.err;
    EXPECT_EQ(history.err.find("nl\n"), std::string::npos) << history.err;
    const auto log = ingest_run(dir, "--source " + (dir / "card").string() + " --dest " + (dir / "b").string() +
                                         " --exiftool off --log csv");
    ASSERT_EQ(log.exit_code, 0) << log.err;
    const auto csv = std::filesystem::directory_iterator(dir / "b/Transfer logs")->path();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(testing::read_file(csv).find(name), std::string::npos) << testing::read_file(csv);
        for (const char* root : {"a", "b"}) {
            const auto copy = file_named(dir / root, name);
            ASSERT_FALSE(copy.empty()) << root;
            EXPECT_EQ(testing::read_file(copy), testing::read_file(dir / "card/DCIM/100CANON" / name));
        }
    }
}

// Two cameras' cards of one day, whose photos share their names but not their bytes, ingested at once by two
// drivers into one folder: every photo of both cards is on the drive byte for byte, and each run ends clean.
// As two cameras' photos do, they differ in size and time too: a plan made after the other run's first copies
// landed sees those copies for what they are, other photos, not copies of its own with other bytes.
TEST(IngestRun, TwoCardsIngestedAtOnceIntoOneFolderLoseNoPhoto) {
    TempDir dir;
    const std::filesystem::path cards[] = {dir / "card1", dir / "card2"};
    const base::FileTime morning = base::file_time_unix_epoch + 1'798'628'400ULL * base::file_time_units_per_second;
    std::set<std::string> photos;
    for (int k = 0; k < 2; ++k)
        for (int i = 1; i <= 150; ++i) {
            const auto seed = static_cast<std::uint32_t>(k * 1000 + i);
            const std::string bytes = testing::random_bytes(180'000 + 97 * seed % 40'000, seed);
            const auto photo = cards[k] / fmt::format("DCIM/100CANON/IMG_{:04}.CR3", i);
            testing::write_file(photo, bytes);
            // One shot every 10 s, the second camera's 5 s after the first's.
            testing::set_modified(photo, morning + static_cast<base::FileTime>(10 * i + 5 * k) *
                                                       base::file_time_units_per_second);
            photos.insert(bytes);
        }
    TempDir outputs[2];
    Outcome outcomes[2];
    {
        std::jthread runs[2];
        for (int k = 0; k < 2; ++k)
            runs[k] = std::jthread([&, k] {
                outcomes[k] = ingest_run(outputs[k], "--source " + cards[k].string() + " --dest " +
                                                         (dir / "day").string() + " --log csv --exiftool off");
            });
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(cards[k].filename().string());
        EXPECT_EQ(outcomes[k].exit_code, 0) << outcomes[k].err;
        const auto destination = last_line(outcomes[k].out)["destinations"][0];
        EXPECT_EQ(destination["copied"], 150);
        EXPECT_EQ(destination["failed"], 0);
        EXPECT_EQ(destination["state"], "Verified");
    }
    std::set<std::string> on_the_drive;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "day"))
        if (entry.is_regular_file() && entry.path().extension() == ".CR3")
            on_the_drive.insert(testing::read_file(entry.path()));
    EXPECT_EQ(on_the_drive, photos);
    EXPECT_TRUE(testing::part_files(dir / "day").empty());
}

// The size column of a CSV log gives the copy's size on every run: a JPEG grown by its colour profile is as
// large in the log of the run that copied it as in that of the re-run that finds it there.
TEST(IngestRun, TheLogGivesTheCopysSizeOnEveryRun) {
    if (!testing::have_program("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const auto photo = dir / "card/DCIM/100CANON/IMG_0001.JPG";
    std::filesystem::create_directories(photo.parent_path());
    ASSERT_TRUE(testing::ffmpeg("-f lavfi -i color=c=red:s=8x8 -frames:v 1", photo));
    const std::string arguments = "--source " + (dir / "card").string() + " --dest " + (dir / "a").string() +
                                  " --log csv --exiftool off";
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const auto outcome = ingest_run(dir, arguments);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next log gets a name of its own
    }
    const auto copy = file_named(dir / "a", "IMG_0001.JPG");
    ASSERT_FALSE(copy.empty());
    const auto size = std::filesystem::file_size(copy);
    ASSERT_GT(size, std::filesystem::file_size(photo)) << "no profile embedded";
    std::vector<std::string> sizes;
    for (const auto& log : std::filesystem::directory_iterator(dir / "a/Transfer logs")) {
        const std::string text = testing::read_file(log.path());
        const auto row = text.find("IMG_0001.JPG,");
        ASSERT_NE(row, std::string::npos) << text;
        const auto start = row + std::string("IMG_0001.JPG,").size();
        sizes.push_back(text.substr(start, text.find(',', start) - start));
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{std::to_string(size), std::to_string(size)}));
}

}  // namespace
}  // namespace reelwarden

namespace reelwarden {
namespace {

// A relative --dest that does not exist yet lies below the working folder, and is measured and made there.
TEST(IngestRun, ARelativeDestinationThatDoesNotExistYetIsMadeInTheWorkingFolder) {
    TempDir dir;
    testing::write_file(dir / "card/DCIM/100CANON/IMG_0001.JPG", testing::random_bytes(30'000, 1));
    const auto outcome = ingest_run(dir, "--source card --dest q2 --log csv --exiftool off",
                                    "cd " + testing::quoted(dir.path()) + " && ");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_EQ(last_line(outcome.out)["destinations"][0]["copied"], 1);
    const auto copy = file_named(dir / "q2", "IMG_0001.JPG");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(testing::read_file(copy), testing::read_file(dir / "card/DCIM/100CANON/IMG_0001.JPG"));
}

}  // namespace
}  // namespace reelwarden
