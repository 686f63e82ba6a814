/*
 * Covers the CSV export of clips from the text of the table to the file on disk. metadata_csv_text
 * is tested on its own with hand-made field maps, where clip i belongs to map i. The file tests
 * then check that the export is UTF-16 with a byte order mark, goes through a temporary name and
 * leaves other files alone. The last steps of the chain, real sidecars read by exiftool and the
 * result parsed by Python's csv module, need both programs and are skipped without them.
 */
#include "xmp/metadata_csv.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace reelwarden;
using namespace reelwarden::xmp;
namespace rt = reelwarden::testing;

namespace {

int run(const std::string& command) { return std::system(command.c_str()); }
std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The sidecar path swaps the extension, so A001.MOV belongs to A001.xmp. No file is created; tests
// that need a sidecar write it themselves.
ExportClip clip(const std::filesystem::path& folder, const std::string& name, base::MediaKind kind) {
    ExportClip c;
    c.files = {folder / name};
    c.folder = folder;
    c.sidecar = folder / (std::filesystem::path(name).stem().string() + ".xmp");
    c.kind = kind;
    return c;
}

// The file as Python's csv module reads it, one record per line, cells joined by a tab.
std::string python_rows(const std::filesystem::path& file) {
    const auto script = file.string() + ".py";
    // The utf-16 codec takes the byte order from the mark at the start of the file, and newline=''
    // leaves line ends to the csv module. A line break inside a cell is printed as a backslash and
    // an n, so that one record stays one output line.
    rt::write_file(script,
                   "import csv, sys\n"
                   "with open(sys.argv[1], newline='', encoding='utf-16') as f:\n"
                   "    for row in csv.reader(f):\n"
                   "        print('\\t'.join(row).replace('\\n', '\\\\n'))\n");
    const auto out = file.string() + ".out";
    // The exit status is not looked at; a failed script shows up as output that doesn't match.
    run("python3 " + quote(script) + " " + quote(file) + " > " + quote(out));
    return rt::read_file(out);
}

}  // namespace

TEST(MetadataCsv, TextHasTheFilledColumnsInTableOrder) {
    const std::filesystem::path folder = "/media/Day 2";
    ExportClip video = clip(folder, "A001.MOV", base::MediaKind::Video);
    // Label 3 appears as Green in the Flags column.
    video.color_label = 3;
    video.slate.reel = "R1";
    video.slate.circled = true;
    ExportClip audio = clip(folder, "ZOOM, 1.WAV", base::MediaKind::Audio);
    // The same slate field feeds different columns by media kind: Reel Number for video, Sound
    // Roll # for audio, with the outer spaces removed.
    audio.slate.reel = " Roll 7 ";
    const std::vector<ExportClip> clips{video, audio};
    // The blank note fills no cell, so the table gets no Comments column.
    const std::vector<FieldMap> sidecars{
        {{"keywords", "Places|Paris; Paris; People|Anna"}, {"description", "Line one\nsaid \"hi\""}, {"note", "   "}},
        {{"persons", "Anna, Ben"}, {"good_take", "true"}}};
    // Keywords are cut to their last level and then made unique: Places|Paris and Paris give one
    // Paris, People|Anna gives Anna. Cells with a comma, quote or line break are quoted, with
    // inner quotes doubled. Good Take is 1 for the circled video, but stays empty for the audio
    // clip although its sidecar says true.
    EXPECT_EQ(metadata_csv_text(clips, sidecars),
              "File Name,Clip Directory,Description,People,Flags,Reel Number,Sound Roll #,Keywords,Good Take\r\n"
              "A001.MOV,/media/Day 2,\"Line one\nsaid \"\"hi\"\"\",,Green,R1,,\"Paris, Anna\",1\r\n"
              "\"ZOOM, 1.WAV\",/media/Day 2,,\"Anna, Ben\",,,Roll 7,,\r\n");
    // The name and directory columns are there even without clips; other columns need at least one
    // filled cell.
    EXPECT_EQ(metadata_csv_text({}, {}), "File Name,Clip Directory\r\n");
}

TEST(MetadataCsv, SidecarValuesReplaceTheClipsOwn) {
    ExportClip circled = clip("/f", "A.MOV", base::MediaKind::Video);
    circled.slate.circled = true;
    circled.slate.scene = "12";
    const std::vector<ExportClip> clips{circled};
    // False in the sidecar beats the clip's circled flag. That leaves Good Take without a filled
    // cell, so the whole column disappears.
    const std::vector<FieldMap> sidecars{{{"good_take", "False"}, {"slate_scene", " 12A "}}};
    EXPECT_EQ(metadata_csv_text(clips, sidecars), "File Name,Clip Directory,Scene\r\nA.MOV,/f,12A\r\n");
}

// The export writes "<full name>.tmp" and renames it: no other file is deleted or overwritten on the way,
// and the destination keeps its content until the rename succeeds.
TEST(MetadataCsv, WritesThroughItsOwnTemporaryNameAndKeepsOtherFiles) {
    struct Case {
        const char* destination;
        const char* bystander;
    };
    // Each bystander has the name that a temporary file would get if the extension were replaced
    // or ".csv" were added, for example "Day 2 metadata.tmp" for "Day 2 metadata.csv". Appending
    // ".tmp" to the full name avoids all three.
    const Case cases[] = {
        {"export.txt", "export.csv.tmp"}, {"export", "export.csv.tmp"}, {"Day 2 metadata.csv", "Day 2 metadata.tmp"}};
    const std::vector<ExportClip> items{clip("/f", "A.MOV", base::MediaKind::Video)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        rt::TempDir dir;
        rt::write_file(dir / c.destination, "old content");
        rt::write_file(dir / c.bystander, "someone else's file");
        ASSERT_TRUE(export_metadata_csv(nullptr, items, dir / c.destination));
        EXPECT_EQ(rt::read_file(dir / c.bystander), "someone else's file");
        // FF FE is the byte order mark of little-endian UTF-16, so its presence shows that the old
        // content was replaced.
        EXPECT_EQ(rt::read_file(dir / c.destination).substr(0, 2), "\xFF\xFE");
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(c.destination) + ".tmp")));
    }
}

TEST(MetadataCsv, AFailedRenameLeavesTheDestinationAsItWas) {
    rt::TempDir dir;
    const auto destination = dir / "taken";
    // A file can't be renamed over a folder, so this export gets as far as its last step and fails
    // there.
    rt::write_file(destination / "inside", "a folder under the destination's name");
    const std::vector<ExportClip> items{clip("/f", "A.MOV", base::MediaKind::Video)};
    const auto exported = export_metadata_csv(nullptr, items, destination);
    ASSERT_FALSE(exported);
    EXPECT_EQ(rt::read_file(destination / "inside"), "a folder under the destination's name");
    EXPECT_EQ(rt::read_file(dir / "taken.tmp").substr(0, 2), "\xFF\xFE");  // complete, left for the user
}

TEST(MetadataCsv, ExportOfRealSidecarsReadsBackInPython) {
    if (!rt::have_program("exiftool") || !rt::have_program("python3")) GTEST_SKIP() << "needs exiftool and python3";
    rt::TempDir dir;
    auto pool = exiftool::ExifToolPool::start({"exiftool"});
    ASSERT_TRUE(pool) << exiftool::describe(pool.error());
    const auto folder = dir / "Day 2";
    std::filesystem::create_directories(folder);
    ExportClip video = clip(folder, "C0001.MP4", base::MediaKind::Video);
    // The take is set on the clip and not in its sidecar, to show that the two sources are merged
    // in one row.
    video.slate.take = "3";
    ExportClip audio = clip(folder, "T001.WAV", base::MediaKind::Audio);
    // The photo gets no row, which is why three clips give a count of 2 below. The header is not
    // counted either.
    ExportClip photo = clip(folder, "IMG_1.JPG", base::MediaKind::Jpeg);
    run("exiftool -q '-XMP-xmpDM:Scene=12A' '-XMP-dc:Subject=Places|Paris' '-XMP-dc:Subject=Night' "
        "'-XMP-xmpDM:Good=True' '-XMP-dc:Description=Wide, then \"close\"' " +
        quote(video.sidecar));
    run("exiftool -q '-XMP-xmpDM:TapeName=Roll 7' '-XMP-xmpDM:LogComment=Ünïcode 🎬' " + quote(audio.sidecar));
    const auto destination = folder / "Day 2 metadata.csv";
    rt::write_file(destination, "old content");
    const std::vector<ExportClip> items{video, photo, audio};
    const auto rows = export_metadata_job(*pool, items, destination);
    ASSERT_TRUE(rows) << rows.error();
    EXPECT_EQ(*rows, 2u);
    EXPECT_FALSE(std::filesystem::exists(destination.string() + ".tmp"));

    const std::string bytes = rt::read_file(destination);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // The length 4 is needed because the text contains zero bytes and would otherwise end at the
    // first one.
    const auto first_line_end = bytes.find(std::string("\r\0\n\0", 4));
    ASSERT_NE(first_line_end, std::string::npos);
    // An even offset means that the line end starts on a whole two-byte unit.
    EXPECT_EQ(first_line_end % 2, 0u);
    const std::string folder_text = folder.string();
    // LogComment arrives as Comments and TapeName as the audio clip's Sound Roll #. Umlauts and
    // the emoji, which takes two UTF-16 units, must survive the round trip.
    EXPECT_EQ(python_rows(destination),
              "File Name\tClip Directory\tDescription\tScene\tTake\tSound Roll #\tKeywords\tComments\tGood Take\n"
              "C0001.MP4\t" +
                  folder_text +
                  "\tWide, then \"close\"\t12A\t3\t\tParis, Night\t\t1\n"
                  "T001.WAV\t" +
                  folder_text + "\t\t\t\tRoll 7\t\tÜnïcode 🎬\t\n");
}

TEST(MetadataCsv, UnwritableDestinationGivesTheMessageAndKeepsTheOldFile) {
    rt::TempDir dir;
    const std::vector<ExportClip> items{clip(dir.path(), "A.MOV", base::MediaKind::Video)};
    // The folder "gone" doesn't exist, so the output file can't be created there.
    const auto missing_folder = dir / "gone" / "out.csv";
    const auto failed = export_metadata_job(nullptr, items, missing_folder);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("Cannot write " + missing_folder.string() + ": ")) << failed.error();

    // Without a pool the clips' own values are exported, and an existing file is replaced.
    const auto destination = dir / "out.csv";
    rt::write_file(destination, "old");
    ASSERT_EQ(export_metadata_job(nullptr, items, destination), 1u);
    EXPECT_NE(rt::read_file(destination), "old");
}
