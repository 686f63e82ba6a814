/*
 * Checks tag reads and writes through a pool of exiftool workers, with the real program and with a
 * fake one that can hang, die or print something other than JSON. A read gives one entry per
 * requested file, in request order; an entry is empty when its file got no answer, while an error
 * stands for the whole read. The fixture tests make their media with shell commands and look at
 * stored tags through a separate exiftool run, so a mistake shared by the pool's reading and
 * writing would still show. The command counter tells how many commands a call cost.
 */
#include "exiftool/exiftool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <future>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "base/escaped_name.h"
#include "base/utf8_path.h"
#include "clock/timecode.h"
#include "support/fake_exiftool.h"
#include "support/immutable_path.h"
#include "support/log_capture.h"
#include "support/real_exiftool.h"
#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::exiftool;
using namespace std::chrono_literals;
namespace rt = reelwarden::testing;
using nlohmann::json;
using rt::TempDir;

namespace {

// The exit status is handed back but the callers here don't look at it: a command that failed
// shows up later, as a missing file or tag in the test's own checks.
int run(const std::string& command) { return std::system(command.c_str()); }

// Single quotes keep spaces, backslashes and "?" from the shell. The path itself must hold no
// single quote, which would end the quoting early.
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A tiny JPEG with a capture date, made and tagged by the real tools.
std::filesystem::path make_jpeg(const TempDir& dir, const std::string& name) {
    const auto path = dir / name;
    run("ffmpeg -loglevel error -y -f lavfi -i color=c=blue:s=16x16 -frames:v 1 " + quote(path));
    // Without -overwrite_original exiftool would leave a "_original" copy beside the picture, and
    // a later check that no such copy exists would fail for the wrong reason.
    run("exiftool -q -overwrite_original '-DateTimeOriginal=2024:05:17 09:30:15' '-Model=Test Cam' " + quote(path));
    return path;
}

// What the real exiftool reads from a file, independently of the pool.
json exiftool_json(const std::filesystem::path& path, const std::string& tags) {
    // The output goes to a file next to the one being read, because run() returns only a status.
    // With -j exiftool prints an array with one object per file, hence the [0].
    const auto out = path.string() + ".json";
    run("exiftool -j " + tags + " " + quote(path) + " > " + quote(out));
    return json::parse(rt::read_file(out))[0];
}

class ExifToolTags : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can
        // use pool without checking it for null.
        if (!rt::have_program("exiftool") || !rt::have_program("ffmpeg")) GTEST_SKIP() << "needs exiftool and ffmpeg";
        auto started = ExifToolPool::start({"exiftool"});
        ASSERT_TRUE(started) << describe(started.error());
        pool = *started;
    }
    // Members are destroyed in reverse order, so the pool is released before the folder its
    // workers read from.
    TempDir dir;
    std::shared_ptr<ExifToolPool> pool;
};

}  // namespace

TEST_F(ExifToolTags, ReadsJpegMp4AndSidecarInRequestOrder) {
    const auto jpeg = make_jpeg(dir, "photo.jpg");
    const auto mp4 = dir / "clip.mp4";
    run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 -timecode 01:02:03:04 "
        "-metadata creation_time=2024-05-17T07:30:15Z " +
        quote(mp4));
    const auto xmp = dir / "photo.xmp";
    // The sidecar doesn't exist yet: exiftool creates an XMP file when it is given tags to write
    // and a name that is not there.
    run("exiftool -q '-XMP-dc:Creator=Jane Doe' " + quote(xmp));

    // The order differs from the order of creation, and the missing file sits in the middle. If
    // answers were simply lined up one after another, the MP4 would land in the missing file's
    // place.
    const std::vector<std::filesystem::path> files{xmp, dir / "missing.jpg", mp4, jpeg};
    const std::vector<std::string> tags{"DateTimeOriginal", "CreateDate", "Creator", "ImageWidth"};
    const auto entries = pool->read_tags(files, tags);
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), 4u);
    ASSERT_TRUE((*entries)[0]);
    EXPECT_EQ((*entries)[0]->value("Creator", ""), "Jane Doe");
    EXPECT_FALSE((*entries)[1]);
    ASSERT_TRUE((*entries)[2]);
    EXPECT_EQ((*entries)[2]->value("CreateDate", ""), "2024:05:17 07:30:15");
    EXPECT_EQ((*entries)[2]->value("ImageWidth", json()), json(64));  // numeric values with -n
    ASSERT_TRUE((*entries)[3]);
    EXPECT_EQ((*entries)[3]->value("DateTimeOriginal", ""), "2024:05:17 09:30:15");
    EXPECT_FALSE((*entries)[3]->contains("Model"));  // only the tags asked for
    EXPECT_EQ((*entries)[3]->value("SourceFile", ""), jpeg.string());
}

TEST_F(ExifToolTags, NoFilesSendsNothing) {
    // The pool numbers its commands, so an unchanged number proves that the empty request returned
    // without troubling a worker.
    const auto before = pool->last_command_number();
    const auto entries = pool->read_tags({}, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
    EXPECT_EQ(pool->last_command_number(), before);
}

TEST_F(ExifToolTags, NamesThatLookLikeOptionsOrCommentsArePairedWithTheirFiles) {
    const auto jpeg = make_jpeg(dir, "source.jpg");
    // Arguments reach a worker as lines of text, where a leading dash would read as an option, a
    // leading # as a comment, and outer spaces or a backslash could be lost.
    const std::vector<std::string> names{"-dash.jpg", "#hash.jpg", " lead.jpg", "trail .jpg", "back\\slash.jpg"};
    for (const auto& name : names) std::filesystem::copy_file(jpeg, dir / name);
    const auto old_dir = std::filesystem::current_path();
    // Relative names are resolved in the workers' own folder: start them in the fixture folder.
    std::filesystem::current_path(dir.path());
    auto local = ExifToolPool::start({"exiftool"});
    // Restored before the assertion below: a fatal failure leaves the test at once, and later
    // tests would otherwise run in this fixture's folder.
    std::filesystem::current_path(old_dir);
    ASSERT_TRUE(local);
    std::vector<std::filesystem::path> files(names.begin(), names.end());
    // One file requested under two spellings must get two entries. Both report the same FileName,
    // so the loop below can compare each entry with its own path's last part.
    files.push_back(dir / "-dash.jpg");  // the same file by its full path
    const auto entries = (*local)->read_tags(files, std::vector<std::string>{"FileName"});
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        ASSERT_TRUE((*entries)[i]);
        EXPECT_EQ((*entries)[i]->value("FileName", ""), files[i].filename().string());
    }
}

TEST_F(ExifToolTags, NameWithLineFeedIsLeftOutAndTheOthersAreRead) {
    const auto jpeg = make_jpeg(dir, "good.jpg");
    // A line feed ends an argument, so this name would reach the worker as two. The call still
    // succeeds, with an empty entry in this file's place.
    const auto odd = dir / "two\nlines.jpg";
    std::filesystem::copy_file(jpeg, odd);
    const std::vector<std::filesystem::path> files{odd, jpeg};
    const auto entries = pool->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_FALSE((*entries)[0]);
    ASSERT_TRUE((*entries)[1]);
    EXPECT_EQ((*entries)[1]->value("Model", ""), "Test Cam");
}

// ExifTool writes a name that is not UTF-8 back with "?" for each such byte, and gives a file it cannot
// read no answer at all: each answer still reaches its own file, also among names spelled alike.
TEST_F(ExifToolTags, NamesThatAreNotUtf8GetTheirOwnAnswers) {
    const auto jpeg = make_jpeg(dir, "source.jpg");
    // The byte E9 alone is "é" in Latin-1 but is not valid UTF-8.
    const auto latin1 = dir / "caf\xE9.jpg";
    std::filesystem::copy_file(jpeg, latin1);
    const auto question = dir / "caf?.jpg";
    std::filesystem::copy_file(jpeg, question);
    // A different model tells this file's answer from that of the Latin-1 name, whose SourceFile
    // also comes back as "caf?.jpg".
    run("exiftool -q -overwrite_original '-Model=Other Cam' " + quote(question));
    // All five requests read back as "caf?.jpg", yet only three of them have a file. The missing
    // ones stand first and fourth, so handing out the three answers in order would give the first
    // one to a missing file. The last request repeats the second and needs an answer too.
    const std::vector<std::filesystem::path> files{dir / "caf\xE8.jpg", latin1, question, dir / "caf\xFC.jpg", latin1};
    const auto entries = pool->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), files.size());
    EXPECT_FALSE((*entries)[0]);  // missing
    ASSERT_TRUE((*entries)[1]);
    EXPECT_EQ((*entries)[1]->value("Model", ""), "Test Cam");
    ASSERT_TRUE((*entries)[2]);
    EXPECT_EQ((*entries)[2]->value("Model", ""), "Other Cam");
    EXPECT_FALSE((*entries)[3]);  // missing
    ASSERT_TRUE((*entries)[4]);
    EXPECT_EQ((*entries)[4]->value("Model", ""), "Test Cam");
}

TEST_F(ExifToolTags, LargeRequestsGoInBatchesOf200) {
    const auto jpeg = make_jpeg(dir, "one.jpg");
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 450; ++i) {
        files.push_back(dir / fmt::format("f{:03}.jpg", i));
        // Indexes 0, 7, 14 and so on up to 448 exist, 65 files in all, so every batch mixes
        // present and missing files. Hard links spare the copies.
        if (i % 7 == 0) std::filesystem::create_hard_link(jpeg, files.back());  // the rest are missing
    }
    const auto before = pool->last_command_number();
    const auto entries = pool->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries) << describe(entries.error());
    // 450 files at no more than 200 each need three commands. The count holds however the files
    // are spread over them.
    EXPECT_EQ(pool->last_command_number(), before + 3);
    ASSERT_EQ(entries->size(), 450u);
    // The SourceFile check matters as much as the presence check: all the links carry the same
    // tags, so only the path shows an answer given to the wrong file.
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ((*entries)[i].has_value(), i % 7 == 0);
        if ((*entries)[i]) {
            EXPECT_EQ((*entries)[i]->value("SourceFile", ""), files[i].string());
        }
    }
}

TEST_F(ExifToolTags, BatchWithNoOutputGivesNothingForEachFile) {
    // With no readable file in the request there is no JSON to parse. That has to count as two
    // files without tags, not as malformed output that fails the read.
    const std::vector<std::filesystem::path> files{dir / "gone.jpg", dir / "also-gone.mp4"};
    const auto entries = pool->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_FALSE((*entries)[0]);
    EXPECT_FALSE((*entries)[1]);
}

TEST_F(ExifToolTags, ConcurrentReadersEachGetTheirOwnAnswers) {
    const auto jpeg = make_jpeg(dir, "base.jpg");
    std::vector<std::filesystem::path> photos;
    // Each -execute ends one command and starts the next, so a single exiftool process tags all
    // six pictures.
    std::string tagging = "exiftool -q -overwrite_original";
    for (int i = 0; i < 6; ++i) {
        photos.push_back(dir / fmt::format("p{}.jpg", i));
        std::filesystem::copy_file(jpeg, photos.back());
        tagging += fmt::format(" '-Model=Cam {}' {} -execute", i, quote(photos.back()));
    }
    run(tagging);
    std::vector<std::future<int>> failures;
    for (int t = 0; t < 8; ++t)
        failures.push_back(std::async(std::launch::async, [&, t] {
            // Each thread counts its wrong answers and returns the number, which leaves the
            // assertions to the test's own thread. t is captured by value because the loop goes on
            // changing it while the threads run.
            int wrong = 0;
            for (int round = 0; round < 10; ++round) {
                // The threads start on different photos and move on each round: thread 7 begins at
                // photo 1 and wraps from 5 to 0. Neighbouring requests therefore expect different
                // models, and a swapped answer is noticed.
                const std::size_t i = (t + round) % photos.size();
                const auto entries = pool->read_tags(std::span(&photos[i], 1), std::vector<std::string>{"Model"});
                if (!entries || !entries->front() || entries->front()->value("Model", "") != fmt::format("Cam {}", i))
                    ++wrong;
            }
            return wrong;
        }));
    // get() waits for its thread, so all of them are done before photos goes out of scope.
    for (auto& f : failures) EXPECT_EQ(f.get(), 0);
}

TEST_F(ExifToolTags, WritesIntoJpegMp4AndSidecar) {
    const auto jpeg = make_jpeg(dir, "photo.jpg");
    const auto mp4 = dir / "clip.mp4";
    run("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36:rate=25 -t 0.2 -timecode 01:02:03:04 " + quote(mp4));
    const auto xmp = dir / "clip.xmp";
    const std::vector<TagWrite> writes{{"XMP-dc:Title", "Scene 12"}, {"XMP-xmpDM:Scene", "12"}};
    // The sidecar is the one file of the three that doesn't exist before its write.
    for (const auto& file : {jpeg, mp4, xmp}) {
        SCOPED_TRACE(file.string());
        const auto written = pool->write_tags(file, writes, false);
        ASSERT_TRUE(written) << describe(written.error());
        const auto stored = exiftool_json(file, "-XMP-dc:Title -XMP-xmpDM:Scene");
        EXPECT_EQ(stored["Title"], "Scene 12");
        // The scene was written as the text "12", but exiftool prints values that look like
        // numbers without quotes in JSON, so it comes back as a number.
        EXPECT_EQ(stored["Scene"], json(12)) << stored.dump();
    }
    // Removing a tag is an empty value; the other stays.
    const std::vector<TagWrite> removal{{"XMP-dc:Title", ""}};
    ASSERT_TRUE(pool->write_tags(jpeg, removal, false));
    // This read goes through the pool and asks for the removed tag as well, so its absence means
    // it is gone from the file. The capture date shows that tags outside the request were left
    // alone.
    const auto entries = pool->read_tags(std::span(&jpeg, 1),
                                         std::vector<std::string>{"Title", "Scene", "DateTimeOriginal"});
    ASSERT_TRUE(entries && entries->front());
    EXPECT_FALSE(entries->front()->contains("Title"));
    EXPECT_EQ(entries->front()->value("Scene", json()), json(12));
    EXPECT_EQ(entries->front()->value("DateTimeOriginal", ""), "2024:05:17 09:30:15");
    EXPECT_FALSE(std::filesystem::exists(jpeg.string() + "_original"));  // written in place
    EXPECT_EQ(clock::quicktime_start_timecode(mp4), "01:02:03:04");      // the track survives the write
}

TEST_F(ExifToolTags, WritesCreateAMissingSidecar) {
    const auto xmp = dir / "new.xmp";
    const auto before = pool->last_command_number();
    const std::vector<TagWrite> empty_only{{"XMP-dc:Creator", ""}};
    // Removing a tag from a file that isn't there counts as success, since the wanted state
    // already holds, and must not leave an empty sidecar behind.
    EXPECT_TRUE(pool->write_tags(xmp, empty_only, false));
    EXPECT_EQ(pool->last_command_number(), before);  // nothing to remove from a missing file: no command
    EXPECT_FALSE(std::filesystem::exists(xmp));

    // Two writes of one tag in the same call build a list. "two, three" has to stay a single item,
    // so values are not split at commas, and the ampersand must arrive as typed.
    const std::vector<TagWrite> writes{{"XMP-dc:Creator", "Jane Doe"},
                                       {"XMP-dc:Subject", "one"},
                                       {"XMP-dc:Subject", "two, three"},
                                       {"XMP-xmpRights:UsageTerms", "R&D only"}};
    const auto written = pool->write_tags(xmp, writes, false);
    ASSERT_TRUE(written) << describe(written.error());
    const auto stored = exiftool_json(xmp, "-Creator -Subject -UsageTerms");
    EXPECT_EQ(stored["Creator"], "Jane Doe");
    EXPECT_EQ(stored["Subject"], json::array({"one", "two, three"}));
    EXPECT_EQ(stored["UsageTerms"], "R&D only");
}

TEST_F(ExifToolTags, LineBreaksTravelEscaped) {
    const auto xmp = dir / "lines.xmp";
    // A CR LF pair is stored as one line feed and a lone CR is dropped, so "lone\rcr" becomes
    // "lonecr". The characters &, < and quotes are there because escaping the breaks must not
    // change them.
    const std::vector<TagWrite> writes{{"XMP-dc:Description", "first\r\nsecond"},
                                       {"XMP-xmpRights:UsageTerms", "R&D <internal> \"draft\""},
                                       {"XMP-dc:Title", "lone\rcr"}};
    const auto written = pool->write_tags(xmp, writes, false);
    ASSERT_TRUE(written) << describe(written.error());
    const auto stored = exiftool_json(xmp, "-Description -UsageTerms -Title");
    EXPECT_EQ(stored["Description"], "first\nsecond");
    EXPECT_EQ(stored["UsageTerms"], "R&D <internal> \"draft\"");
    EXPECT_EQ(stored["Title"], "lonecr");
}

TEST_F(ExifToolTags, OnlyEmptyLeavesFilledTagsAlone) {
    const auto xmp = dir / "template.xmp";
    // Rights holds three spaces, which count as empty and may be filled; Credit is not among the
    // writes and must keep its value.
    run("exiftool -q '-XMP-dc:Creator=Kept' '-XMP-dc:Rights=   ' '-XMP-photoshop:Credit=Old' " + quote(xmp));
    const std::vector<TagWrite> writes{
        {"XMP-dc:Creator", "New"}, {"XMP-dc:Rights", "(c) 2024"}, {"XMP-iptcCore:CreatorWorkEmail", "a@b.c"}};
    const auto written = pool->write_tags(xmp, writes, true);
    ASSERT_TRUE(written) << describe(written.error());
    const auto stored = exiftool_json(xmp, "-Creator -Rights -CreatorWorkEmail -Credit");
    EXPECT_EQ(stored["Creator"], "Kept");
    EXPECT_EQ(stored["Rights"], "(c) 2024");
    EXPECT_EQ(stored["CreatorWorkEmail"], "a@b.c");
    EXPECT_EQ(stored["Credit"], "Old");

    // With only_empty behaviour the call first reads the current tags. The second time none is
    // left to write, so it stops after that one command and reports success.
    const auto before = pool->last_command_number();
    EXPECT_TRUE(pool->write_tags(xmp, writes, true));
    EXPECT_EQ(pool->last_command_number(), before + 1);  // the read only; every tag is filled now
}

TEST_F(ExifToolTags, UnconfirmedWriteFailsWithExifToolsWords) {
    const auto fake_jpeg = dir / "broken.jpg";
    // The extension says JPEG and the content is plain text, so exiftool starts on the file and
    // then refuses it.
    rt::write_file(fake_jpeg, "this is not a picture");
    const std::vector<TagWrite> writes{{"XMP-dc:Creator", "x"}};
    const auto written = pool->write_tags(fake_jpeg, writes, false);
    ASSERT_FALSE(written);
    const std::string message = describe(written.error());
    EXPECT_TRUE(message.starts_with("exiftool: ")) << message;
    EXPECT_NE(message.find("Error"), std::string::npos) << message;
}

// A sidecar another program left that is not XML, one that may not be replaced, and a folder that takes no
// new file: the failure leads with ExifTool's reason, without the name it repeats, on one line.
TEST_F(ExifToolTags, AFailedWriteLeadsWithExifToolsReason) {
    const std::vector<TagWrite> rating{{"XMP-xmp:Rating", "4"}};
    // The root element is never closed. Exiftool reports a warning, an error and its two summary
    // lines, and the message joins them with "; " in that order.
    const auto broken = dir / "IMG_0007.xmp";
    rt::write_file(broken, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF>");
    const auto written = pool->write_tags(broken, rating, false);
    ASSERT_FALSE(written);
    EXPECT_EQ(describe(written.error()),
              "exiftool: Warning: XMP format error (no closing tag for x:xmpmeta); Error: Format error in file; "
              "0 image files updated; 1 files weren't updated due to errors");

    const auto fixed = dir / "IMG_0008.xmp";
    rt::write_rated_sidecar(fixed, 2);
    const auto closed = dir / "closed";
    std::filesystem::create_directories(closed);
    // The immutable attribute stops root as well, which plain permission bits would not. On such a
    // file the final rename fails, and in such a folder no file can be created.
    const rt::ImmutablePath fixed_file(fixed);
    const rt::ImmutablePath closed_folder(closed);
    // The broken sidecar above has been checked by now, so where the attribute can't be set only
    // the remaining cases are skipped.
    if (!fixed_file.set() || !closed_folder.set()) GTEST_SKIP() << "needs chattr on this file system, as root";
    const auto replaced = pool->write_tags(fixed, rating, false);
    ASSERT_FALSE(replaced);
    EXPECT_TRUE(
        describe(replaced.error())
            .starts_with("exiftool: Error renaming temporary file to " + fixed.string() + "; 0 image files updated"))
        << describe(replaced.error());
    const auto created = pool->write_tags(closed / "IMG_0009.xmp", rating, false);
    ASSERT_FALSE(created);
    EXPECT_EQ(describe(created.error()), "exiftool: Error: Error creating file: " + (closed / "IMG_0009.xmp").string() +
                                             "; 0 image files updated; 1 files weren't updated due to errors");
    // A write that failed must leave the earlier rating of 2 in place.
    EXPECT_EQ(rt::xmp_tags_of(dir, fixed).value("Rating", 0), 2);
}

#ifndef _WIN32  // Windows names are UTF-16: no path there holds bytes that are not UTF-8
// ExifTool repeats the name it was given in its reason: a name that is not UTF-8 reads there escaped, as the
// program shows names, so that two such files never read alike.
TEST_F(ExifToolTags, AFailedWriteNamesAFileThatIsNotUtf8Escaped) {
    const std::vector<TagWrite> rating{{"XMP-xmp:Rating", "4"}};
    // The folder is never created, so creating a file in it fails and exiftool names the path in
    // its reason.
    const auto gone = dir / "gone";
    struct Case {
        const char* name;
        const char* shown;
    };
    // The two names differ in one byte, which a "?" would hide. In the expected text the escape is
    // four visible characters, a backslash, x and two hex digits.
    for (const Case& c : {Case{"caf\xE9.xmp", "caf\\xE9.xmp"}, Case{"caf\xE8.xmp", "caf\\xE8.xmp"}}) {
        SCOPED_TRACE(c.shown);
        const auto written = pool->write_tags(gone / c.name, rating, false);
        ASSERT_FALSE(written);
        EXPECT_EQ(describe(written.error()), "exiftool: Error: Error creating file: " + (gone / c.shown).string() +
                                                 "; 0 image files updated; 1 files weren't updated due to errors");
    }
}
#endif

// A damaged sidecar ExifTool works on for minutes holds up no other file: its batch is read again without
// it, and it alone goes without tags, with a line of its own.
TEST_F(ExifToolTags, ASidecarExifToolDoesNotAnswerForGoesWithoutTagsAndTheRestAreRead) {
    // A pool of its own with a limit of 3s, so the test doesn't wait out the fixture pool's
    // default.
    auto quick = ExifToolPool::start({"exiftool"}, 3s);
    ASSERT_TRUE(quick) << describe(quick.error());
    // The slow file stands between two good ones, so the retry has to recover files on both sides
    // of it.
    const std::vector<std::filesystem::path> files{dir / "ok.xmp", dir / "deep.xmp", dir / "other.xmp"};
    rt::write_rated_sidecar(files[0], 4);
    rt::write_deep_sidecar(files[1], 200'000);
    rt::write_rated_sidecar(files[2], 2);
    const rt::LogCapture log("reelwarden::exiftool");
    const auto entries = (*quick)->read_tags(files, std::vector<std::string>{"XMP-xmp:Rating"});
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), 3u);
    ASSERT_TRUE((*entries)[0]);
    EXPECT_EQ((*entries)[0]->value("Rating", 0), 4);
    EXPECT_FALSE((*entries)[1]);
    ASSERT_TRUE((*entries)[2]);
    EXPECT_EQ((*entries)[2]->value("Rating", 0), 2);
    const auto lines = log.lines();
    // The whole line is compared, including the path and the limit, but other log lines may stand
    // beside it.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "warning: metadata unavailable for " + files[1].string() + ": exiftool did not answer within 3s"),
        lines.end())
        << ::testing::PrintToString(lines);
}

// The same for a file the worker stops on or dies on, through the Win32 pipes too; the pool goes on
// reading afterwards.
TEST(ExifToolTagsFake, AFileExifToolStopsOrDiesOnGoesWithoutTagsAndTheRestAreRead) {
    TempDir dir;
    auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir, rt::FakeExifTool{.answers = true})}, 1s);
    ASSERT_TRUE(pool) << describe(pool.error());
    // The names choose what the fake does: it stops answering on "hangs" and exits on "dies". With
    // good files before, between and after them, the read has to get past two different failures
    // in one request.
    const std::vector<std::filesystem::path> files{dir / "a.xmp", dir / "hangs.xmp", dir / "b.xmp", dir / "dies.xmp",
                                                   dir / "c.xmp"};
    for (const auto& file : files) rt::write_file(file, "x");
    const rt::LogCapture log("reelwarden::exiftool");
    const auto entries = (*pool)->read_tags(files, std::vector<std::string>{"Rating"});
    ASSERT_TRUE(entries) << describe(entries.error());
    // Gathering the five results first shows the whole pattern at once when the comparison fails.
    std::vector<bool> answered;
    for (const auto& entry : *entries) answered.push_back(entry.has_value());
    EXPECT_EQ(answered, (std::vector<bool>{true, false, true, false, true}));
    // Only these warnings are compared, but their number and order must match: one line for each
    // lost file, none for the files that were merely in the same batch.
    std::vector<std::string> unavailable;
    for (const std::string& line : log.lines())
        if (line.starts_with("warning: metadata unavailable for ")) unavailable.push_back(line);
    EXPECT_EQ(
        unavailable,
        (std::vector<std::string>{
            "warning: metadata unavailable for " + base::escaped_path(files[1]) + ": exiftool did not answer within 1s",
            "warning: metadata unavailable for " + base::escaped_path(files[3]) + ": exiftool exited unexpectedly"}));
    // By now one worker has hung and one has died, so this read shows that the pool still answers.
    const auto again = (*pool)->read_tags(std::span(files.data(), 1), std::vector<std::string>{"Rating"});
    ASSERT_TRUE(again) << describe(again.error());
    EXPECT_TRUE(again->front());
}

TEST(ExifToolTagsFake, OutputThatIsNotJsonFailsTheWholeRead) {
    TempDir dir;
    // Without the answers option the fake's reply to this request is not JSON. No file can be
    // matched to it, so the result is an error and not a list of empty entries.
    auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir)}, 1s);
    ASSERT_TRUE(pool);
    const std::vector<std::filesystem::path> files{dir / "a.jpg"};
    const auto entries = (*pool)->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_FALSE(entries);
    EXPECT_TRUE(describe(entries.error()).starts_with("unexpected exiftool output: ")) << describe(entries.error());
}

// A folder's batches go to every worker at once: each of the three reads sees the other two in progress.
TEST(ExifToolTagsFake, TheBatchesOfOneReadRunOnEveryWorkerAtOnce) {
    TempDir dir;
    auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir)}, 10s);
    ASSERT_TRUE(pool);
    std::vector<std::filesystem::path> files;
    // Two full batches and 50 files more make three batches, one for each worker.
    for (std::size_t i = 0; i < 2 * exiftool_read_batch + 50; ++i)
        files.push_back(dir / fmt::format("IMG_{:04}.JPG", i));
    const auto entries = (*pool)->read_tags(files, std::vector<std::string>{"Together"});
    ASSERT_TRUE(entries) << describe(entries.error());
    EXPECT_EQ(entries->size(), files.size());
    // One record per batch, each counting itself and the others in progress. Batches run one after
    // another would leave smaller numbers.
    EXPECT_EQ(rt::together_records(dir.path(), "seen"), (std::vector<std::size_t>{3, 3, 3}));
}

// A read that needs more than one batch is split in rounds of one batch per worker, each of at most the
// batch size and as even as they come, so no worker is left alone with a last batch; a read that fits one
// batch stays one.
TEST(ExifToolTagsFake, AReadOfManyFilesIsSplitEvenlyOverTheWorkers) {
    // For 601 files four batches of 200 would do, but that is rounded up to six, two rounds of
    // three workers. 601 over six rounds up to 101, so five batches take 505 and the last takes
    // 96. In the same way 1000 becomes five of 167 and one of 165.
    struct Case {
        std::size_t files;
        std::vector<std::size_t> batches;  // files per batch, largest first
    };
    const std::vector<Case> cases{
        {150, {150}},
        {450, {150, 150, 150}},
        {601, {101, 101, 101, 101, 101, 96}},
        {1000, {167, 167, 167, 167, 167, 165}},
    };
    for (const Case& c : cases) {
        // Each case gets a new folder, since the fake leaves its records there and those of an
        // earlier case would be counted again.
        TempDir dir;
        auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir)}, 10s);
        ASSERT_TRUE(pool);
        std::vector<std::filesystem::path> files;
        for (std::size_t i = 0; i < c.files; ++i) files.push_back(dir / fmt::format("IMG_{:04}.JPG", i));
        const auto entries = (*pool)->read_tags(files, std::vector<std::string>{"Together"});
        ASSERT_TRUE(entries) << describe(entries.error());
        std::vector<std::size_t> batches = rt::together_records(dir.path(), "files");
        // The workers finish in no fixed order, so the sizes are sorted before comparing; the
        // reverse iterators put the largest first.
        std::sort(batches.rbegin(), batches.rend());
        EXPECT_EQ(batches, c.batches) << c.files << " files";
    }
}

// Names of more than ASCII travel to ExifTool and back through its pipes as UTF-8 (on Windows, where
// ExifTool answers with slashes for backslashes, through the Win32 pipes); each answer reaches its file,
// and a file that is missing gets none.
TEST(ExifToolTagsFake, NamesBeyondAsciiGetTheirOwnAnswers) {
    TempDir dir;
    auto pool = ExifToolPool::start({rt::write_fake_exiftool(dir, rt::FakeExifTool{.answers = true})}, 5s);
    ASSERT_TRUE(pool) << describe(pool.error());
    const std::vector<std::filesystem::path> files{dir / base::path_from_utf8("Ωmega.JPG"),
                                                   dir / base::path_from_utf8("take 1 – é.wav"),
                                                   dir / base::path_from_utf8("日本語.MOV")};
    // The second file is not written, so its entry has to stay empty although the names around it
    // get answers.
    rt::write_file(files[0], "x");
    rt::write_file(files[2], "x");
    const auto entries = (*pool)->read_tags(files, std::vector<std::string>{"Model"});
    ASSERT_TRUE(entries) << describe(entries.error());
    ASSERT_EQ(entries->size(), 3u);
    ASSERT_TRUE((*entries)[0]);
    // Only the end of the path is compared, with a forward slash, because exiftool uses that form
    // on Windows too.
    EXPECT_TRUE((*entries)[0]->value("SourceFile", "").ends_with("/Ωmega.JPG")) << (*entries)[0]->dump();
    EXPECT_FALSE((*entries)[1]);
    ASSERT_TRUE((*entries)[2]);
    EXPECT_TRUE((*entries)[2]->value("SourceFile", "").ends_with("/日本語.MOV")) << (*entries)[2]->dump();
}

TEST(UnfilledAssignments, KeepsTagsThatAreStillEmpty) {
    // Null, blank text and an empty list count as empty. Zero, false and an empty object count as
    // filled, so a rating of 0 is not overwritten.
    const json current = {{"Creator", "Kept"},
                          {"Rights", "  "},
                          {"Subject", json::array()},
                          {"Credit", nullptr},
                          {"Rating", 0},
                          {"Keywords", json::array({"a"})},
                          {"Flag", false},
                          {"Nested", json::object()}};
    // Writes may carry a group, as in "XMP-dc:Rights", while the read names the tag plainly, so
    // the part after the colon is what gets looked up. The values are mere numbers that show which
    // writes came through, in their original order.
    const std::vector<TagWrite> writes{
        {"XMP-dc:Creator", "1"}, {"XMP-dc:Rights", "2"}, {"XMP-dc:Subject", "3"}, {"XMP-photoshop:Credit", "4"},
        {"XMP-xmp:Rating", "5"}, {"Keywords", "6"},      {"XMP:Flag", "7"},       {"Nested", "8"},
        {"Missing", "9"}};
    const std::vector<TagWrite> expected{
        {"XMP-dc:Rights", "2"}, {"XMP-dc:Subject", "3"}, {"XMP-photoshop:Credit", "4"}, {"Missing", "9"}};
    EXPECT_EQ(unfilled_assignments(writes, current), expected);
    // A default-language assignment looks at the tag's default language, which a read names plainly.
    const std::vector<TagWrite> defaults{{"XMP-dc:Creator-x-default", "1"}, {"XMP-dc:Rights-x-default", "2"}};
    // "Creator-x-default" is looked up as "Creator", which holds "Kept", and so is dropped;
    // "Rights-x-default" finds only blanks and stays, with its suffix intact.
    EXPECT_EQ(unfilled_assignments(defaults, current), (std::vector<TagWrite>{{"XMP-dc:Rights-x-default", "2"}}));
}
