/*
 * Checks the jobs that collect keywords from sidecars and that turn one edit into a list of tag
 * writes per sidecar. The MetadataJobs tests build sidecars with the real exiftool, run a job on
 * the fixture's pool and compare the result. metadata_edit_writes hands back writes that still
 * have to be carried out, so the end-to-end test sends them to the writer thread, flushes it and
 * reads the files back. The pool's command counter shows whether a job contacted exiftool at all.
 */
#include "xmp/jobs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fake_exiftool.h"
#include "support/read_back.h"
#include "support/real_exiftool.h"
#include "support/test_support.h"
#include "xmp/writer.h"

using namespace reelwarden;
using namespace reelwarden::xmp;
namespace rt = reelwarden::testing;
using nlohmann::json;

namespace {

int run(const std::string& command) { return std::system(command.c_str()); }
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A sidecar with these flat and hierarchical keywords, written by the real exiftool.
std::filesystem::path sidecar_with(const rt::TempDir& dir, const std::string& name,
                                   const std::vector<std::string>& flat,
                                   const std::vector<std::string>& hierarchical = {}) {
    // With both keyword lists empty the command assigns no tag, so exiftool writes nothing and the
    // returned path names no file.
    const auto path = dir / name;
    std::string command = "exiftool -q";
    for (const auto& k : flat) command += " '-XMP-dc:Subject=" + k + "'";
    for (const auto& k : hierarchical) command += " '-XMP-lr:HierarchicalSubject=" + k + "'";
    run(command + " " + quote(path));
    return path;
}

using MetadataJobs = rt::RealExifTool;
using rt::exiftool_read_back;

}  // namespace

TEST_F(MetadataJobs, FolderKeywordsInOrderOfFirstAppearance) {
    const std::vector<std::filesystem::path> sidecars{
        sidecar_with(dir, "a.xmp", {"Alps", "Snow"}, {"Places|Alps"}),
        dir / "missing.xmp",
        sidecar_with(dir, "b.xmp", {"Snow", "Night"}),
        sidecar_with(dir, "c.xmp", {}),
    };
    // A flat keyword that is also a level of a hierarchical one is dropped: a.xmp gives
    // Places|Alps and Snow, but not Alps. b.xmp then adds just Night, because Snow is already in
    // the list.
    const auto keywords = read_folder_keywords(*pool, sidecars);
    ASSERT_TRUE(keywords) << exiftool::describe(keywords.error());
    EXPECT_EQ(*keywords, (std::vector<std::string>{"Places|Alps", "Snow", "Night"}));

    const auto before = pool->last_command_number();
    // A missing path and a folder are both left out before exiftool is asked, so the counter
    // stands still and the result is an empty list, not an error.
    const std::vector<std::filesystem::path> none{dir / "x.xmp", dir.path()};
    EXPECT_EQ(read_folder_keywords(*pool, none), std::vector<std::string>{});
    EXPECT_EQ(pool->last_command_number(), before);
}

TEST(EditedKeywords, OnlyWhatTheEditAddedOrRemovedChanges) {
    struct Case {
        std::string before, after, current;
        std::vector<std::string> result;
    };
    // First case: the edit removes A and adds C, so B and D stay and C goes to the end. Second
    // case: B is in both edit texts, so its absence from the current list is not undone. Fourth
    // case: A is unchanged by the edit and therefore not brought back, while B is added.
    for (const Case& c : {Case{"A; B", "B; C", "B; D", {"B", "D", "C"}}, Case{"A; B", "A; B; C", "D", {"D", "C"}},
                          Case{"A", "", "A", {}}, Case{"A", "A; B", "", {"B"}}}) {
        SCOPED_TRACE(c.before + " -> " + c.after + " on " + c.current);
        EXPECT_EQ(edited_keywords(c.before, c.after, c.current), c.result);
    }
}

// The edit's writes, carried out by the writer thread, land in each sidecar as exiftool reads it back.
TEST_F(MetadataJobs, KeywordEditOfSeveralFilesKeepsEachFilesOwnKeywords) {
    const auto first = sidecar_with(dir, "C0001.xmp", {"B", "D"});
    const auto second = dir / "C0002.xmp";  // not written yet
    const auto third = sidecar_with(dir, "C0003.xmp", {"A"}, {"Places|Alps"});
    // The two strings are the keywords before and after the edit: A goes, C comes, and each
    // sidecar's other keywords must survive.
    MetadataEdit edit{{first, second, third}, "A; B", "B; C", {{"keywords", "B; C"}, {"title", "Day 2"}}};
    const auto edits = metadata_edit_writes(*pool, edit);
    ASSERT_EQ(edits.size(), 3u);

    auto cell = std::make_shared<exiftool::ExifToolCell>();
    cell->set(pool);
    XmpWriter writer = start_xmp_writer(cell);
    for (const SidecarEdit& e : edits) {
        EXPECT_FALSE(e.keywords_not_read);
        writer.send({e.sidecar, e.writes, nullptr});
    }
    // The writes run on another thread; reading back before the flush could find the old content.
    writer.flush();
    const auto subjects = [](const json& tags) { return tags.value("Subject", json()); };
    EXPECT_EQ(subjects(exiftool_read_back(first, "-Subject")), json({"B", "D", "C"}));
    // exiftool's JSON gives a list of one entry as a plain value, so this compares with a string,
    // not an array.
    EXPECT_EQ(subjects(exiftool_read_back(second, "-Subject")), json("C"));
    const json third_tags = exiftool_read_back(third, "-Subject -HierarchicalSubject -Title");
    // The path Places|Alps is spread over the flat subjects level by level. C appears in both
    // tags, because an entry without levels is also written beside the hierarchical ones.
    EXPECT_EQ(subjects(third_tags), json({"Places", "Alps", "C"}));
    EXPECT_EQ(third_tags.value("HierarchicalSubject", json()), json({"Places|Alps", "C"}));
    EXPECT_EQ(third_tags.value("Title", ""), "Day 2");
}

TEST_F(MetadataJobs, EditWithoutKeywordsReadsNoSidecar) {
    const auto sidecar = sidecar_with(dir, "a.xmp", {"Keep"});
    // Equal counters before and after prove that an edit without keywords is planned without a
    // read.
    const auto before = pool->last_command_number();
    const auto edits = metadata_edit_writes(*pool, {{sidecar}, "", "", {{"title", "New"}}});
    EXPECT_EQ(pool->last_command_number(), before);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].writes, (std::vector<exiftool::TagWrite>{{"XMP-dc:Title-x-default", "New"}}));
}

// When a sidecar's keywords cannot be read, its keyword writes are left out rather than replacing its
// keywords with the edit's alone; the other fields are still written.
TEST(MetadataJobsFailure, UnreadableKeywordsAreLeftOutAndReported) {
    rt::TempDir dir;
    auto started = exiftool::ExifToolPool::start({rt::write_fake_exiftool(dir)});
    ASSERT_TRUE(started) << exiftool::describe(started.error());
    rt::write_file(dir / "a.xmp", "<x:xmpmeta/>");
    const auto edits = metadata_edit_writes(**started,
                                            {{dir / "a.xmp"}, "A", "A; B", {{"keywords", "A; B"}, {"title", "T"}}});
    ASSERT_EQ(edits.size(), 1u);
    // The next line dereferences the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(edits[0].keywords_not_read);
    EXPECT_FALSE(edits[0].keywords_not_read->empty());
    EXPECT_EQ(edits[0].writes, (std::vector<exiftool::TagWrite>{{"XMP-dc:Title-x-default", "T"}}));
}
