/*
 * Checks how an ASC MHL history is written, byte for byte where the form matters. Some tests call
 * manifest_text, manifest_name and c4_id directly with a fixed instant, so that the expected text
 * can be spelled out; most run write_ascmhl on a folder in a TempDir and read back the manifests
 * and the chain it left. Later generations pass generation_time plus a second or more, and the
 * host name and time zone are pinned where a test depends on them. The history tests share one
 * pattern: plant a history in some state, add a generation or an empty entry list, then compare
 * the chain, the folder's file names and the returned warnings, left_out, damaged or error.
 */
#include "reports/mhl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <mutex>
#include <set>
#include <thread>

#include "base/escaped_name.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "platform/file_io.h"
#include "platform/file_names.h"
#include "platform/process_id.h"
#include "platform/xml_tree.h"
#include "reports/mhl_history.h"
#include "support/ascmhl_check.h"
#include "support/folder_link.h"
#include "support/test_support.h"
#include "version.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "support/refusing_fs.h"
#endif

using namespace reelwarden;
using namespace reelwarden::reports;
using reelwarden::testing::ascmhl_history_faults;
using reelwarden::testing::EnvGuard;
using reelwarden::testing::have_program;
using reelwarden::testing::read_file;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

// 2025-03-14 08:30:05.123456 UTC.
const system_clock::time_point generation_time = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} +
                                                 std::chrono::hours{8} + std::chrono::minutes{30} +
                                                 std::chrono::seconds{5} + std::chrono::microseconds{123456};

// 2024-07-01 12:00:00 UTC as 100-nanosecond intervals since 1601.
constexpr std::uint64_t july_first = (1719835200ULL * 10'000'000ULL) + 116444736000000000ULL;

// Returns what the command writes to standard output. A command that cannot be started gives an
// empty string and the exit status is dropped, so the caller notices a failure only by comparing
// the text.
std::string run_command(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        // fgets takes at most 511 characters at a time, so longer output arrives in pieces and is
        // joined here.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose waits for the command to end, so no child process outlives the call.
        pclose(pipe);
    }
    return out;
}

// Returns without a word when xmllint is not installed, so a test that depends on well-formedness
// must also check it another way, as the parse_xml assertions do.
void expect_well_formed(const fs::path& file) {
    if (!have_program("xmllint")) return;
    // The single quotes keep a path such as "Day 2/ascmhl" one argument; a path holding an
    // apostrophe would end them early. xmllint's own messages are discarded, so a failure names
    // just the file.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0) << file;
}

}  // namespace

// Pins the whole text, indentation included. The two entries cover both ends of the form: a full
// 16-digit hash and one padded with zeros (0x2a becomes 000000000000002a), and a name with < and >
// to escape beside one whose apostrophe stays as it is.
TEST(AscMhl, ManifestTextByteForByte) {
    REELWARDEN_SKIP_WITHOUT_TZ("CET-1CEST,M3.5.0,M10.5.0/3");
    // Each date takes the offset in force on its own day: 14 March comes before the last Sunday of
    // the month, so 08:30:05 UTC reads 09:30:05+01:00, while 1 July 12:00 UTC reads
    // 14:00:00+02:00.
    reelwarden::testing::TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    // An entry is the path relative to the destination, the size in bytes, the modification time
    // in 100-nanosecond intervals since 1601, and the XXH64.
    const std::vector<MhlEntry> entries{{"A001/Clip <1>.mov", 1234, july_first, 0x0123456789abcdefULL},
                                        {"DCIM/It's.JPG", 5, july_first, 0x2a}};
    // The first piece is made a std::string so that the version and the remaining literals can be
    // appended with +. The version comes from the program's own constant, so a new release does
    // not break this test.
    const std::string expected =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<hashlist version=\"2.0\" xmlns=\"urn:ASC:MHL:v2.0\">\n"
            "  <creatorinfo>\n"
            "    <creationdate>2025-03-14T09:30:05+01:00</creationdate>\n"
            "    <hostname>Cart &amp; Co</hostname>\n"
            "    <tool version=\"") +
        reelwarden::version +
        "\">Reelwarden</tool>\n"
        "  </creatorinfo>\n"
        "  <processinfo>\n"
        "    <process>transfer</process>\n"
        "    <ignore>\n"
        "      <pattern>.DS_Store</pattern>\n"
        "      <pattern>ascmhl</pattern>\n"
        "      <pattern>ascmhl/</pattern>\n"
        "    </ignore>\n"
        "  </processinfo>\n"
        "  <hashes>\n"
        "    <hash>\n"
        "      <path size=\"1234\" lastmodificationdate=\"2024-07-01T14:00:00+02:00\">A001/Clip &lt;1&gt;.mov</path>\n"
        "      <xxh64 action=\"original\" hashdate=\"2025-03-14T09:30:05.123456+01:00\">0123456789abcdef</xxh64>\n"
        "    </hash>\n"
        "    <hash>\n"
        "      <path size=\"5\" lastmodificationdate=\"2024-07-01T14:00:00+02:00\">DCIM/It's.JPG</path>\n"
        "      <xxh64 action=\"original\" hashdate=\"2025-03-14T09:30:05.123456+01:00\">000000000000002a</xxh64>\n"
        "    </hash>\n"
        "  </hashes>\n"
        "</hashlist>\n";
    // The microseconds of generation_time appear in the hashdate attributes but not in
    // creationdate, which stops at whole seconds.
    EXPECT_EQ(manifest_text(entries, generation_time, "Cart & Co"), expected);
}

// UTC is written as +00:00, not as Z. The entry list is empty because creationdate does not depend
// on it; manifest_text itself accepts an empty list, while write_ascmhl makes no manifest from
// one.
TEST(AscMhl, OffsetZeroIsWrittenAsNumbers) {
    REELWARDEN_SKIP_WITHOUT_TZ("UTC0");
    reelwarden::testing::TimeZone utc("UTC0");
    const std::string text = manifest_text({}, generation_time, "h");
    EXPECT_NE(text.find("<creationdate>2025-03-14T08:30:05+00:00</creationdate>"), std::string::npos) << text;
}

// Zones whose offset is not a whole number of hours, east and west of UTC, in and out of summer time.
TEST(AscMhl, OffsetsOfPartHoursKeepTheirMinutes) {
    // The two dates are what generation_time and july_first must read as in the zone.
    struct Case {
        const char* zone;
        const char* created;
        const char* modified;
    };
    // POSIX zone strings count hours west of UTC, so the sign is the reverse of the written
    // offset: IST-5:30 gives +05:30, and 08:30:05 UTC becomes 14:00:05. Newfoundland's summer time
    // begins on the second Sunday of March, so 14 March already has -02:30. In the last case
    // 08:30:05 less 9:30 falls on the previous day, 13 March 23:00:05.
    const Case cases[] = {
        {"IST-5:30", "2025-03-14T14:00:05+05:30", "2024-07-01T17:30:00+05:30"},      // India (Asia/Kolkata)
        {"<+0545>-5:45", "2025-03-14T14:15:05+05:45", "2024-07-01T17:45:00+05:45"},  // Nepal
        {"NST3:30NDT,M3.2.0,M11.1.0", "2025-03-14T06:00:05-02:30", "2024-07-01T09:30:00-02:30"},  // summer
        {"<-0930>9:30", "2025-03-13T23:00:05-09:30", "2024-07-01T02:30:00-09:30"},                // Marquesas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        REELWARDEN_SKIP_WITHOUT_TZ(c.zone);
        // The zone object lives for one turn of the loop, so it has to be made before
        // manifest_text is called and each case formats its dates under its own zone.
        reelwarden::testing::TimeZone zone(c.zone);
        const std::string text = manifest_text({{"A001.mov", 1, july_first, 1}}, generation_time, "h");
        EXPECT_NE(text.find(fmt::format("<creationdate>{}</creationdate>", c.created)), std::string::npos) << text;
        EXPECT_NE(text.find(fmt::format("lastmodificationdate=\"{}\"", c.modified)), std::string::npos) << text;
        // The date and time up to the seconds are 19 characters, so the fraction lands between
        // them and the offset: 2025-03-14T14:00:05+05:30 becomes 2025-03-14T14:00:05.123456+05:30.
        const std::string hashed = std::string(c.created).insert(19, ".123456");
        EXPECT_NE(text.find(fmt::format("hashdate=\"{}\"", hashed)), std::string::npos) << text;
    }
}

// Compares c4_id with an ID worked out by Python from the same bytes, so a slip in the digest, the
// digit alphabet, the byte order or the padding shows as a difference.
TEST(AscMhl, C4IdMatchesAnIndependentComputation) {
    if (!have_program("python3")) GTEST_SKIP() << "python3 is needed to compute the reference C4 IDs";
    TempDir dir;
    // The empty input must have an ID too. 100000 bytes are 781 whole SHA-512 blocks of 128 bytes
    // and 32 bytes over, so the digest has to carry its state across blocks and pad a partial one.
    for (const std::string& input : {std::string(), std::string("abc"), std::string(100000, 'x')}) {
        write_file(dir / "input", input);
        // The script reads the 64-byte digest as one big-endian number, writes it in base 58 and
        // pads it on the left with 1, the alphabet's zero, to 88 digits. 87 digits could not hold
        // every 512-bit number, 88 can. end='' keeps a line feed out of the reference, which is
        // compared as it comes.
        const std::string reference = run_command(
            "python3 -c \"import hashlib,sys\n"
            "n=int.from_bytes(hashlib.sha512(open(sys.argv[1],'rb').read()).digest(),'big')\n"
            "a='123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz'\n"
            "s=''\n"
            "while n: n,r=divmod(n,58); s=a[r]+s\n"
            "print('c4'+s.rjust(88,'1'),end='')\" '" +
            (dir / "input").string() + "'");
        const std::string id = c4_id(input);
        EXPECT_EQ(id, reference);
        // Two characters for the prefix and 88 digits, whatever the input's length.
        EXPECT_EQ(id.size(), 90u);
        EXPECT_TRUE(id.starts_with("c4"));
    }
}

// A manifest's name is its number, the destination folder's last name and the time in UTC, with
// the microseconds dropped. No time zone is pinned here, since the Z time must not depend on one.
TEST(AscMhl, ManifestNames) {
    // The number is padded to four digits, so that names sort in the order of their generations up
    // to 9999.
    EXPECT_EQ(manifest_name(3, "/Jobs/Day 2", generation_time), "0003_Day 2_2025-03-14_083005Z.mhl");
    // Four digits are a minimum, not a limit: 12345 keeps all five. The slash at the end of the
    // path must not leave the folder's name empty.
    EXPECT_EQ(manifest_name(12345, "/Jobs/Day 2/", generation_time), "12345_Day 2_2025-03-14_083005Z.mhl");
    // The root of a drive has no last name to take, so "root" stands in for it.
    EXPECT_EQ(manifest_name(1, "/", generation_time), "0001_root_2025-03-14_083005Z.mhl");
    // The chain names the manifest, so its name holds nothing the chain cannot carry.
    EXPECT_EQ(manifest_name(1, base::path_from_utf8("/Jobs/Cam\x01\x1F\tA"), generation_time),
              "0001_Cam\uFFFD\uFFFD\tA_2025-03-14_083005Z.mhl");
    // A byte that is not UTF-8 is replaced as well, here one byte by one U+FFFD, so the name can
    // be written into a UTF-8 chain.
    EXPECT_EQ(manifest_name(1, base::path_from_utf8("/Jobs/Cam\xFF"), generation_time),
              "0001_Cam\uFFFD_2025-03-14_083005Z.mhl");
    EXPECT_EQ(manifest_name(1, base::path_from_utf8("/Jobs/Cam\uFFFE\uFFFFA\uFFFD"), generation_time),
              "0001_Cam\uFFFD\uFFFDA\uFFFD_2025-03-14_083005Z.mhl");
}

// A destination folder of any length names its manifests: as much of its name as the drive holds, cut at a
// character's end, with room for the temporary the manifest is written under; the rest keeps its form.
TEST(AscMhl, ManifestNamesOfLongFoldersFitTheDrive) {
    // The part after the folder's name has a fixed length of 23 characters and must survive the
    // cut whole.
    const std::string tail = "_2025-03-14_083005Z.mhl";
    std::string letters;  // two bytes each, one UTF-16 unit
    // 200 letters are 400 bytes in UTF-8 but 200 units in UTF-16, so whether and where this name
    // is cut depends on how the drive counts.
    for (int i = 0; i < 200; ++i) letters += "\xC3\xA9";
    // With a limit of 255 bytes, 32 kept free, 5 for "0007_" and 23 for the tail, 195 bytes remain
    // for the folder's name: 195 of the d's, but 97 of the two-byte letters, which fill 194.
    for (const std::string& folder : {std::string(240, 'd'), std::string(250, 'd'), letters}) {
        SCOPED_TRACE(folder.size());
        const std::string name = manifest_name(7, "/Jobs" / base::path_from_utf8(folder), generation_time);
        EXPECT_TRUE(name.starts_with("0007_")) << name;
        EXPECT_TRUE(name.ends_with(tail)) << name;
        // "0007_" is 5 characters, so this takes out what lies between the number and the tail.
        const std::string kept = name.substr(5, name.size() - 5 - tail.size());
        EXPECT_TRUE(folder.starts_with(kept)) << name;
        // A cut in the middle of a two-byte letter would leave half a character, which fails here.
        EXPECT_TRUE(base::text::is_valid_utf8(kept)) << name;
        // The 32 units are kept for the ending of the temporary's name; one such as
        // ".2147483646-1.tmp" takes 17 of them.
        EXPECT_LE(platform::name_length(name) + 32, platform::longest_name) << name;
        // Cut no more than the room needs.
        if (kept.size() < folder.size()) {
            // One more letter would not have fitted. In the 255-byte example the 97 letters make a
            // name of 222 bytes; another makes 224, and with the 32 that is 256.
            EXPECT_GT(platform::name_length(name + "\xC3\xA9") + 32, platform::longest_name) << name;
        }
    }
}

#ifndef _WIN32  // no Windows drive holds a name with a control character
// A destination folder whose name holds a character XML cannot carry (a control character, U+FFFE or
// U+FFFF), and a host name that does: every run adds its generation to a chain and manifests that an XML
// parser reads, and the next run extends the chain rather than setting it aside as damaged.
TEST(AscMhl, AFolderNameWithACharacterXmlCannotCarryKeepsAWellFormedHistory) {
    struct Case {
        const char* folder;  // in the folder's name
        const char* host;    // in the host name
    };
    // Each of the three characters takes a turn in the folder's name while a different one sits in
    // the host name, so a failure in one place is not mistaken for the other.
    const Case cases[] = {{"\x01", "\x02"}, {"\uFFFE", "\uFFFF"}, {"\uFFFF", "\uFFFE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // The host name is taken from COMPUTERNAME when it is set. The guard stays for both runs,
        // so both manifests are written under the bad host name.
        EnvGuard host("COMPUTERNAME", std::string("cart") + c.host);
        TempDir dir;
        const fs::path root = dir / base::path_from_utf8(std::string("Cam") + c.folder);
        const std::string files[] = {"A001/C0001.MP4", "A001/C0002.MP4"};
        // The first run starts the history; the second has to read back the chain the first one
        // wrote, which is where a character XML cannot carry would do its harm.
        for (std::size_t run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            write_file(root / files[run], "take");  // XXH64 359ec380f7b3d3b4
            // The size and the hash are those of the four bytes just written, so the entry
            // describes a file that is really there when the history is checked at the end.
            auto written = write_ascmhl(root, {{files[run], 4, july_first, 0x359ec380f7b3d3b4ULL}},
                                        generation_time + std::chrono::seconds(run));
            // Stops the test here on failure, because the lines below reach into the result.
            ASSERT_TRUE(written) << written.error().text;
            EXPECT_TRUE(written->warnings.empty()) << written->warnings.front();
            // Run 0 expects 0001 and 083005, run 1 expects 0002 and 083006. The bad character in
            // the folder's name shows as U+FFFD.
            EXPECT_EQ(base::utf8_path(written->manifest.filename()),
                      fmt::format("000{}_Cam\uFFFD_2025-03-14_08300{}Z.mhl", run + 1, 5 + run));
            const std::string manifest = read_file(written->manifest);
            // This check runs even where xmllint is missing, and uses the parser that the
            // program's own reading relies on.
            ASSERT_TRUE(platform::parse_xml(manifest)) << manifest;
            // A host name XML cannot carry is dropped whole: the element is empty and does not
            // hold the "cart" part either.
            EXPECT_NE(manifest.find("<hostname></hostname>"), std::string::npos);
            expect_well_formed(written->manifest);
            expect_well_formed(root / "ascmhl/ascmhl_chain.xml");
        }
        const std::string chain = read_file(root / "ascmhl/ascmhl_chain.xml");
        ASSERT_TRUE(platform::parse_xml(chain)) << chain;
        EXPECT_EQ(chain.find(c.folder), std::string::npos);
        // Number 2 in the chain shows that the second run extended it and did not begin again at
        // 1.
        EXPECT_NE(chain.find("<hashlist sequencenr=\"2\">"), std::string::npos) << chain;
        for (const auto& entry : fs::directory_iterator(root / "ascmhl"))
            EXPECT_EQ(base::utf8_path(entry.path().filename()).find("damaged"), std::string::npos) << entry.path();
        // An empty list means that the checker in ascmhl_check.h, which stands apart from the
        // writer, found nothing wrong.
        EXPECT_EQ(ascmhl_history_faults(root), std::vector<std::string>{});
    }
}
#endif

// Starts from a destination that does not exist yet and pins the first chain byte for byte. The
// zone is Berlin's, yet the manifest's name keeps the UTC time 08:30:05, because names do not
// follow the local zone.
TEST(AscMhl, FirstGenerationStartsANewChain) {
    reelwarden::testing::TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    EnvGuard host("COMPUTERNAME", "cart");
    TempDir dir;
    const fs::path root = dir / "Day 2";
    // The test never makes "Day 2" itself: the writer has to create both the destination and the
    // ascmhl folder in it.
    auto written = write_ascmhl(root, {{"A001/C0001.MP4", 10, july_first, 1}}, generation_time);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_TRUE(written->warnings.empty());
    const fs::path manifest = root / "ascmhl/0001_Day 2_2025-03-14_083005Z.mhl";
    EXPECT_EQ(written->manifest, manifest);
    // The C4 ID expected in the chain is worked out from the manifest's bytes on the drive, so the
    // two files are checked against each other and not against a fixed text.
    const std::string chain = read_file(root / "ascmhl/ascmhl_chain.xml");
    EXPECT_EQ(chain,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n"
              "  <hashlist sequencenr=\"1\">\n"
              "    <path>0001_Day 2_2025-03-14_083005Z.mhl</path>\n"
              "    <c4>" +
                  c4_id(read_file(manifest)) +
                  "</c4>\n"
                  "  </hashlist>\n"
                  "</ascmhldirectory>\n");
    EXPECT_NE(read_file(manifest).find("<hostname>cart</hostname>"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "ascmhl/ascmhl_chain.xml.tmp"));
    expect_well_formed(manifest);
    expect_well_formed(root / "ascmhl/ascmhl_chain.xml");
}

// The next number follows the highest one found in either the chain or the manifests' names: the
// chain reaches 2 and a file has 5, so the new generation is 6. 99999999999 does not fit 32 bits
// and is passed over for numbering, but its entry stays in the chain's text.
TEST(AscMhl, ContinuesAHistoryAfterTheHighestNumber) {
    TempDir dir;
    const fs::path folder = dir / "Day 2/ascmhl";
    const std::string old_chain =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n"
        "  <hashlist sequencenr=\"1\">\n    <path>a.mhl</path>\n    <c4>c4x</c4>\n  </hashlist>\n"
        "  <hashlist sequencenr=\"2\">\n    <path>b.mhl</path>\n    <c4>c4y</c4>\n  </hashlist>\n"
        "  <hashlist sequencenr=\"99999999999\">\n    <path>overflow.mhl</path>\n  </hashlist>\n"
        "</ascmhldirectory>\n";
    write_file(folder / "ascmhl_chain.xml", old_chain);
    // A manifest the chain does not list, as after a writer that ended before updating it. Even
    // this empty root element counts as intact and gets an entry with the C4 ID of its own bytes.
    write_file(folder / "0005_Day 2_2025-03-01_101500Z.mhl", "<hashlist/>");
    // Not a manifest, so its 9 must not push the numbering to 10.
    write_file(folder / "notes_9.txt", "");
    auto written = write_ascmhl(dir / "Day 2", {{"x.wav", 1, july_first, 7}}, generation_time);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_TRUE(written->manifest.filename().string().starts_with("0006_Day 2_"));
    const std::string chain = read_file(folder / "ascmhl_chain.xml");
    // The manifest the chain lacked is listed before the new one.
    const std::string entry =
        "  <hashlist sequencenr=\"5\">\n    <path>0005_Day 2_2025-03-01_101500Z.mhl</path>\n    <c4>" +
        c4_id("<hashlist/>") + "</c4>\n  </hashlist>\n" + "  <hashlist sequencenr=\"6\">\n    <path>" +
        written->manifest.filename().string() + "</path>\n    <c4>" + c4_id(read_file(written->manifest)) +
        "</c4>\n  </hashlist>\n";
    // The old text is taken over unchanged and the two entries go in just before the last closing
    // tag, so the odd overflow entry has to come through as it was.
    std::string expected = old_chain;
    expected.insert(expected.rfind("</ascmhldirectory>"), entry);
    EXPECT_EQ(chain, expected);
    expect_well_formed(folder / "ascmhl_chain.xml");
}

// A file where the history's folder goes, or where a folder above it goes, is named in the failure.
TEST(AscMhl, AFileInPlaceOfItsFolderIsNamed) {
    // The first path blocks the history's folder, the second the destination above it; the message
    // must name the one that is really in the way.
    for (const fs::path& in_the_way : {fs::path("D") / "ascmhl", fs::path("D")}) {
        SCOPED_TRACE(base::escaped_path(in_the_way));
        TempDir dir;
        write_file(dir / in_the_way, "a file");
        const auto written = write_ascmhl(dir / "D", {{"x.wav", 1, july_first, 7}}, generation_time);
        ASSERT_FALSE(written);
        EXPECT_TRUE(
            written.error().text.ends_with(": " + base::escaped_path(dir / in_the_way) + " is a file, not a folder"))
            << written.error().text;
        // The file in the way is neither replaced nor moved.
        EXPECT_EQ(read_file(dir / in_the_way), "a file");
    }
}

// Found by fuzzing: a chain at the last 32-bit number was continued with generation 0.
TEST(AscMhl, AHistoryWithNoNumberLeftIsNotExtended) {
    // 4294967295 is the largest 32-bit number, so adding one would wrap to 0. It counts whether
    // the chain or only a manifest's file name holds it; in the second case the chain stops at 3.
    for (const bool in_chain : {true, false}) {
        SCOPED_TRACE(in_chain ? "in the chain" : "in a manifest's name");
        TempDir dir;
        const fs::path folder = dir / "D/ascmhl";
        const std::string old_chain = "<ascmhldirectory>\n  <hashlist sequencenr=\"" +
                                      std::string(in_chain ? "4294967295" : "3") +
                                      "\">\n  </hashlist>\n</ascmhldirectory>\n";
        write_file(folder / "ascmhl_chain.xml", old_chain);
        if (!in_chain) write_file(folder / "4294967295_D_2025-03-01_101500Z.mhl", "<hashlist/>");
        const auto written = write_ascmhl(dir / "D", {{"x", 1, july_first, 1}}, generation_time);
        ASSERT_FALSE(written);
        // The flag marks the history as closed: no later attempt could find a free number either.
        EXPECT_EQ(written.error(),
                  (MhlFailure{"the ASC MHL history has used its last sequence number (4294967295)", true}));
        // The refusal has to come before anything is written: the chain keeps its bytes and no
        // manifest is added, which leaves none, or the one planted above.
        EXPECT_EQ(read_file(folder / "ascmhl_chain.xml"), old_chain);
        const auto manifests = std::ranges::count_if(
            fs::directory_iterator(folder), fs::directory_iterator(),
            [](const fs::directory_entry& e) { return e.path().extension() == ".mhl"; });
        EXPECT_EQ(manifests, in_chain ? 0 : 1);
    }
}

namespace {

// The manifest names a chain lists, and the sequence numbers it gives them.
struct ChainListing {
    // Multisets, not sets, so a manifest listed twice or a number given out twice shows up in a
    // comparison.
    std::multiset<std::string> names;
    std::multiset<std::uint32_t> sequences;
};
// Reads a chain through the XML parser, not by searching its text, so the layout does not matter.
// Text that does not parse gives an empty listing, which then fails the caller's comparison.
ChainListing chain_listing(std::string_view chain) {
    ChainListing listing;
    const auto root = platform::parse_xml(chain);
    if (!root) return listing;
    for (const platform::XmlElement& entry : root->children) {
        if (entry.name != "hashlist") continue;
        // A missing or unreadable number is recorded as 0, which the tests never expect, so it is
        // not silently passed over.
        listing.sequences.insert(parse_sequence(entry.attribute("sequencenr").value_or("")).value_or(0));
        for (const platform::XmlElement& field : entry.children)
            if (field.name == "path") listing.names.insert(field.text);
    }
    return listing;
}

}  // namespace

// A chain that is not an ASC MHL directory cannot be extended: it is kept as it is, beside the new chain
// that lists the intact manifests, and the warning says why.
TEST(AscMhl, DamagedChainIsSetAsideAndNumberingContinues) {
    // The reason must appear word for word in the warning.
    struct Case {
        const char* name;
        std::string chain;
        std::string_view why;
    };
    // Each chain fails in its own way, and the message tells three stages apart: bytes that are
    // not UTF-8, text that does not parse, and XML whose root is not one an entry can be added to.
    // The empty-element root is well-formed but has no closing tag to insert before.
    const Case cases[] = {
        {"not UTF-8", "<ascmhldirectory>\n  <hashlist sequencenr=\"7\">\xFF\xFE</ascmhldirectory>\n",
         "it is not UTF-8 text"},
        {"no closing tag", "<ascmhldirectory>\n  <hashlist sequencenr=\"7\">\n  </hashlist>\n",
         "it is not well-formed XML, or it declares a document type"},
        {"a closing tag in a comment only",
         "<ascmhldirectory>\n  <hashlist sequencenr=\"7\">\n  </hashlist>\n<!-- </ascmhldirectory> -->\n",
         "it is not well-formed XML, or it declares a document type"},
        {"a manifest in its place", "<hashlist version=\"2.0\"><hashes/></hashlist>\n",
         "its root element is hashlist, not ascmhldirectory"},
        {"an empty-element root", "<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\"/>\n",
         "its root element has no end tag"},
        // Read alike on both systems: what its entities say is never taken for the chain's own text.
        {"a document type with an entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ascmhldirectory [<!ENTITY n \"9\">]>\n<ascmhldirectory>\n"
         "  <hashlist sequencenr=\"&n;\">\n  </hashlist>\n</ascmhldirectory>\n",
         "it is not well-formed XML, or it declares a document type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir / "D/ascmhl";
        write_file(folder / "ascmhl_chain.xml", c.chain);
        // The first name for a chain set aside is already taken, so the writer must move on to
        // .damaged.1 and leave the earlier one untouched.
        write_file(folder / "ascmhl_chain.xml.damaged", "an earlier one");
        // The number 7 is to be found in this manifest's name, since the chain's own text cannot
        // be relied on.
        write_file(folder / "0007_D_2025-03-01_101500Z.mhl", "<hashlist/>");
        auto written = write_ascmhl(dir / "D", {{"x", 1, july_first, 1}}, generation_time);
        ASSERT_TRUE(written) << written.error().text;
        EXPECT_EQ(read_file(folder / "ascmhl_chain.xml.damaged.1"), c.chain);
        EXPECT_EQ(read_file(folder / "ascmhl_chain.xml.damaged"), "an earlier one");
        EXPECT_EQ(written->warnings,
                  std::vector<std::string>{fmt::format("The ASC MHL chain could not be read ({}) and was kept as "
                                                       "ascmhl_chain.xml.damaged.1. A new chain was started with the "
                                                       "intact manifests.",
                                                       c.why)});
        // 8 follows from the manifest's 7. Had the entity in the last case been taken for a
        // number, its 9 would have led to 0010.
        EXPECT_TRUE(written->manifest.filename().string().starts_with("0008_"));
        const std::string chain = read_file(folder / "ascmhl_chain.xml");
        // The new chain lists the manifest that was already there and then the new one.
        EXPECT_EQ(chain_listing(chain).sequences, (std::multiset<std::uint32_t>{7, 8}));
        expect_well_formed(folder / "ascmhl_chain.xml");
    }
}

// Chains of other tools that a search of the text misread: a number it missed or took from a comment, a
// closing tag it did not see or saw in a comment. "@" marks where the new entry goes; the rest stays.
TEST(AscMhl, AChainInAnyWellFormedSpellingIsReadAndExtendedInPlace) {
    // The chain with its mark, and the number the next generation must get.
    struct Case {
        const char* name;
        std::string_view marked;
        std::uint32_t next;
    };
    // Each case has a trap for a search of the text: the 90 stands in a comment, so 4 follows 3;
    // &#54; is the digit 6, so 7 follows although a later entry has 2; and the closing tag may be
    // followed by a comment that repeats it, or be broken by a line feed.
    const Case cases[] = {
        {"comments after the root and in it",
         "<?xml version=\"1.0\"?>\n<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n"
         "  <!-- <hashlist sequencenr=\"90\"> -->\n"
         "  <hashlist sequencenr=\"3\"><path>0003_a.mhl</path><c4>c4x</c4></hashlist>\n"
         "@</ascmhldirectory>\n<!-- was </ascmhldirectory> -->\n",
         4},
        {"attributes in another order and quoted with apostrophes",
         "<ascmhldirectory xmlns='urn:ASC:MHL:DIRECTORY:v2.0' xmlns:x='urn:x'>"
         "<hashlist x:by='a tool' sequencenr='4'><path>0004_a.mhl</path><c4>c4x</c4></hashlist>@</ascmhldirectory>",
         5},
        {"references and CDATA",
         "<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n"
         "  <hashlist sequencenr=\"&#54;\"><path><![CDATA[0006_a&b.mhl]]></path><c4>c4x</c4></hashlist>\n"
         "  <hashlist sequencenr=\"2\"><path>0002_a&amp;b.mhl</path><c4>c4y</c4></hashlist>\n"
         "@</ascmhldirectory>\n",
         7},
        {"spaces in the closing tag",
         "<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n"
         "  <hashlist sequencenr=\"1\"><path>0001_a.mhl</path><c4>c4x</c4></hashlist>\n"
         "@</ascmhldirectory\n>\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir / "D/ascmhl";
        std::string old_chain(c.marked);
        // Taking out the one-character mark leaves the text before it in place, so the same offset
        // is where the new entry must go in the chain as written.
        const std::size_t marked = old_chain.find('@');
        old_chain.erase(marked, 1);
        write_file(folder / "ascmhl_chain.xml", old_chain);
        auto written = write_ascmhl(dir / "D", {{"x.wav", 1, july_first, 7}}, generation_time);
        ASSERT_TRUE(written) << written.error().text;
        // The manifests these chains list are not in the folder. That does not count as a warning
        // about the chain, which was read and kept.
        EXPECT_EQ(written->warnings, std::vector<std::string>{});
        const std::string name = written->manifest.filename().string();
        EXPECT_TRUE(name.starts_with(fmt::format("{:04}_D_", c.next))) << name;
        std::string expected = old_chain;
        // The new entry has the writer's own indentation even in a chain written on a single line:
        // the rest is not laid out again to match.
        expected.insert(marked, fmt::format("  <hashlist sequencenr=\"{}\">\n    <path>{}</path>\n    <c4>{}</c4>\n"
                                            "  </hashlist>\n",
                                            c.next, name, c4_id(read_file(written->manifest))));
        EXPECT_EQ(read_file(folder / "ascmhl_chain.xml"), expected);
        expect_well_formed(folder / "ascmhl_chain.xml");
    }
}

// What the program wrote grows by the new entries just before its closing line, byte for byte.
TEST(AscMhl, AChainOfItsOwnGrowsByItsNewEntryOnly) {
    TempDir dir;
    const fs::path root = dir / "D", folder = root / "ascmhl";
    ASSERT_TRUE(write_ascmhl(root, {{"a.wav", 1, july_first, 1}}, generation_time));
    // Read between the two writes, as this is the text that the second one must carry over.
    const std::string before = read_file(folder / "ascmhl_chain.xml");
    const auto second = write_ascmhl(root, {{"b & <c>.wav", 2, july_first, 2}},
                                     generation_time + std::chrono::seconds(1));
    ASSERT_TRUE(second) << second.error().text;
    const std::string closing = "</ascmhldirectory>\n";
    // The subtraction below is sound only if the chain really ends in this line.
    ASSERT_TRUE(before.ends_with(closing));
    EXPECT_EQ(read_file(folder / "ascmhl_chain.xml"),
              before.substr(0, before.size() - closing.size()) + "  <hashlist sequencenr=\"2\">\n    <path>" +
                  second->manifest.filename().string() + "</path>\n    <c4>" + c4_id(read_file(second->manifest)) +
                  "</c4>\n  </hashlist>\n" + closing);
}

// A tab is a control character that XML allows, so the first name stays; the other three kinds
// cannot be written at all. Leaving out an entry does not fail the generation: the good entries
// are written and the names left out are reported apart from the warnings, in the order given.
TEST(AscMhl, ControlCharactersAreLeftOutWithAWarning) {
    TempDir dir;
    // \x takes in every hexadecimal digit that follows, so \x01 ends here only because the next
    // letter is n.
    auto written = write_ascmhl(dir / "D",
                                {{"good\tname.wav", 1, july_first, 1},
                                 {"bad\x01name.wav", 2, july_first, 2},
                                 {"also good.wav", 3, july_first, 3},
                                 {"bad\uFFFEname.wav", 4, july_first, 4},
                                 {"bad\uFFFFname.wav", 5, july_first, 5}},
                                generation_time);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_TRUE(written->warnings.empty());
    // The warnings name them escaped, \x01 seen.
    EXPECT_EQ(written->left_out,
              (std::vector<std::string>{
                  "bad\\x01name.wav was left out of the ASC MHL manifest: its name holds a control character.",
                  "bad\uFFFEname.wav was left out of the ASC MHL manifest: its name holds U+FFFE or U+FFFF, which "
                  "XML cannot carry.",
                  "bad\uFFFFname.wav was left out of the ASC MHL manifest: its name holds U+FFFE or U+FFFF, which "
                  "XML cannot carry."}));
    const std::string manifest = read_file(written->manifest);
    // The left-out names all begin with "bad", and the hashes are small numbers whose padded
    // digits cannot spell it.
    EXPECT_EQ(manifest.find("bad"), std::string::npos);
    EXPECT_NE(manifest.find("also good.wav"), std::string::npos);
    expect_well_formed(written->manifest);
}

// With a chain cut short, the new one is rebuilt from the manifests on the drive, and one that is
// itself cut short is left out. Its number stays used: the next generation is 4, so the chain runs
// 1, 2, 4.
TEST(AscMhl, ARebuiltChainListsTheIntactEarlierManifestsAgain) {
    TempDir dir;
    const fs::path folder = dir / "D/ascmhl";
    auto first = write_ascmhl(dir / "D", {{"a.wav", 1, july_first, 1}}, generation_time);
    // A second later than the first, so the two manifests differ in the time of their names as
    // well as in their numbers.
    auto second = write_ascmhl(dir / "D", {{"b.wav", 2, july_first, 2}}, generation_time + std::chrono::seconds(1));
    ASSERT_TRUE(first && second);
    write_file(folder / "0003_D_broken.mhl", "<hashlist version=\"2.0\"><hashes>");
    // The chain breaks off after its only entry has begun, so nothing of its old content can be
    // extended.
    write_file(folder / "ascmhl_chain.xml", "<ascmhldirectory>\n  <hashlist sequencenr=\"2\">\n");
    auto third = write_ascmhl(dir / "D", {{"c.wav", 3, july_first, 3}}, generation_time + std::chrono::seconds(2));
    ASSERT_TRUE(third) << third.error().text;
    EXPECT_TRUE(third->manifest.filename().string().starts_with("0004_"));
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ascmhldirectory xmlns=\"urn:ASC:MHL:DIRECTORY:v2.0\">\n";
    std::uint32_t sequence = 1;
    // The C4 IDs are worked out anew from the files, so the entries for the first two must match
    // the bytes still on the drive, not what the lost chain said.
    for (const auto* manifest : {&first->manifest, &second->manifest, &third->manifest}) {
        if (sequence == 3) sequence = 4;  // the damaged third manifest is left out
        expected += "  <hashlist sequencenr=\"" + std::to_string(sequence++) + "\">\n    <path>" +
                    manifest->filename().string() + "</path>\n    <c4>" + c4_id(read_file(*manifest)) +
                    "</c4>\n  </hashlist>\n";
    }
    expected += "</ascmhldirectory>\n";
    EXPECT_EQ(read_file(folder / "ascmhl_chain.xml"), expected);
}

// XML parsers turn a bare carriage return in text into a line feed, so it has to be written as the
// reference &#13; or the name would come back changed. A byte that is not UTF-8 has no such way
// out, so that entry is left out.
TEST(AscMhl, NamesAreWrittenSoAParserReadsThemBackExactly) {
    TempDir dir;
    auto written = write_ascmhl(dir / "D",
                                {{"take\r1.wav", 1, july_first, 1},
                                 {"not \xFF UTF-8.wav", 2, july_first, 2},
                                 {"line\nfeed & <tab>\t.wav", 3, july_first, 3}},
                                generation_time);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_EQ(written->left_out,
              std::vector<std::string>{
                  "not \\xFF UTF-8.wav was left out of the ASC MHL manifest: its name is not valid UTF-8."});
    const std::string manifest = read_file(written->manifest);
    EXPECT_NE(manifest.find(">take&#13;1.wav</path>"), std::string::npos);
#ifdef _WIN32
    // Stands after the checks of the written text, so under Wine only the reading back is skipped.
    if (reelwarden::testing::running_under_wine())
        GTEST_SKIP() << "Wine's XmlLite reads the character reference &#13; back as a space";
#endif
    // A set of two names also shows that the left-out one did not slip in under a replacement
    // spelling.
    EXPECT_EQ(history_paths(dir / "D/ascmhl"), (std::set<std::string>{"take\r1.wav", "line\nfeed & <tab>\t.wav"}));
}

TEST(AscMhl, UnwritableDestinationIsAnError) {
    TempDir dir;
    write_file(dir / "D/ascmhl", "a file where the folder should be");
    auto written = write_ascmhl(dir / "D", {{"x", 1, july_first, 1}}, generation_time);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().text.find("(os error "), std::string::npos) << written.error().text;
    // Something in the way of the folder comes from the system and may go away, so it is not
    // marked as closed, unlike a refused link or a history out of numbers.
    EXPECT_FALSE(written.error().closed);
}

namespace {

// `bytes` written as `relative` under `root`, and its entry.
MhlEntry file_entry(const fs::path& root, const std::string& relative, const std::string& bytes) {
    // The file goes to the drive first, since the hash below is taken by reading it back.
    write_file(root / relative, bytes);
    // xxh64_file wants a counter to report to; nothing here looks at it.
    std::atomic<std::uint64_t> unseen{0};
    // The hash is taken out of the result without a check, because a file just written is expected
    // to be readable.
    return {relative, bytes.size(), july_first, *transfer::xxh64_file(root / relative, unseen)};
}

// Looks at the folder itself, not below it. An empty ending matches every name, which lists the
// whole folder; a folder that does not exist makes the iterator throw.
std::multiset<std::string> files_ending_in(const fs::path& folder, std::string_view ending) {
    std::multiset<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(ending)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// A writer killed between its manifest and its chain, or before its first chain, left a history whose chain
// is missing, empty or short: the next writer lists the manifests it lacks again, also with nothing to add.
TEST(AscMhl, AChainThatIsMissingEmptyOrShortIsMendedFromTheManifests) {
    struct Case {
        const char* name;
        // 0 stands for an empty file, 1 for the chain as it was after the first generation, and 2
        // leaves the chain whole.
        int chain_lists;  // of the two manifests there; -1: no chain file
        bool adds_one;
    };
    // The states of the chain are tried with and without a new entry, because mending must not
    // wait for the next generation. The whole chain with nothing to add is the counterpart: it
    // must not be rewritten.
    const Case cases[] = {
        {"no chain", -1, true},
        {"an empty chain", 0, true},
        {"a chain short of one", 1, true},
        {"no chain, nothing to add", -1, false},
        {"an empty chain, nothing to add", 0, false},
        {"a chain short of one, nothing to add", 1, false},
        {"a whole chain, nothing to add", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path root = dir / "D", folder = root / "ascmhl";
        auto first = write_ascmhl(root, {file_entry(root, "a.wav", "aaa")}, generation_time);
        ASSERT_TRUE(first) << first.error().text;
        // Taken between the two writes, so it is a genuine chain that lacks just the second
        // manifest.
        const std::string one_entry = read_file(folder / "ascmhl_chain.xml");
        auto second = write_ascmhl(root, {file_entry(root, "b.wav", "bbbb")},
                                   generation_time + std::chrono::seconds(1));
        ASSERT_TRUE(second) << second.error().text;
        if (c.chain_lists == -1) fs::remove(folder / "ascmhl_chain.xml");
        if (c.chain_lists == 0) write_file(folder / "ascmhl_chain.xml", "");
        if (c.chain_lists == 1) write_file(folder / "ascmhl_chain.xml", one_entry);
        // Used further down only where the chain lists one or both manifests; in the other cases
        // there is nothing in it to keep.
        const std::string before = read_file(folder / "ascmhl_chain.xml");

        std::vector<MhlEntry> entries;
        if (c.adds_one) entries.push_back(file_entry(root, "c.wav", "ccccc"));
        auto third = write_ascmhl(root, entries, generation_time + std::chrono::seconds(2));
        ASSERT_TRUE(third) << third.error().text;
        // Even an empty chain is not reported as damaged or set aside here, unlike one that holds
        // text which cannot be read.
        EXPECT_TRUE(third->warnings.empty());
        // An empty path tells the caller that no generation was added, even if the chain was
        // mended.
        EXPECT_EQ(third->manifest.empty(), !c.adds_one);
        const std::string chain = read_file(folder / "ascmhl_chain.xml");
        EXPECT_EQ(ascmhl_history_faults(root), std::vector<std::string>{});
        EXPECT_EQ(chain_listing(chain).sequences,
                  c.adds_one ? (std::multiset<std::uint32_t>{1, 2, 3}) : (std::multiset<std::uint32_t>{1, 2}));
        // What the chain held stays as it was, the missing entries added at its end.
        if (c.chain_lists == 1) {
            EXPECT_TRUE(chain.starts_with(before.substr(0, before.rfind("</ascmhldirectory>"))));
        }
        if (c.chain_lists == 2) {
            // With nothing lacking and nothing to add, the bytes stay the same.
            EXPECT_EQ(chain, before);
        }
        expect_well_formed(folder / "ascmhl_chain.xml");
    }
}

// The name's bytes are Latin-1 and not valid UTF-8, so the only entry is left out and nothing
// remains to record. The first call must then create no ascmhl folder; the later one, with a
// history already there, must add no manifest and leave the chain as it was.
TEST(AscMhl, NothingToAddMakesNoHistoryAndNoEmptyGeneration) {
    TempDir dir;
    auto written = write_ascmhl(dir / "D", {{"\xE9t\xE9.jpg", 1, july_first, 1}}, generation_time);
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_TRUE(written->manifest.empty());
    // The call succeeds, so this list is how the caller learns that a file is missing from the
    // history.
    EXPECT_EQ(written->left_out.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "D/ascmhl"));

    ASSERT_TRUE(write_ascmhl(dir / "D", {{"a.wav", 1, july_first, 1}}, generation_time));
    const std::string chain = read_file(dir / "D/ascmhl/ascmhl_chain.xml");
    written = write_ascmhl(dir / "D", {{"\xE9t\xE9.jpg", 1, july_first, 1}}, generation_time + std::chrono::seconds(1));
    ASSERT_TRUE(written) << written.error().text;
    EXPECT_TRUE(written->manifest.empty());
    EXPECT_EQ(files_ending_in(dir / "D/ascmhl", ".mhl").size(), 1u);
    EXPECT_EQ(read_file(dir / "D/ascmhl/ascmhl_chain.xml"), chain);
}

// The lock is a file of its own that stays: the chain itself is never made, so never left empty.
TEST(AscMhl, TheChainIsLockedThroughAFileOfItsOwn) {
    TempDir dir;
    ASSERT_TRUE(write_ascmhl(dir / "D", {{"a.wav", 1, july_first, 1}}, generation_time));
    EXPECT_TRUE(fs::is_regular_file(dir / "D/ascmhl/ascmhl_chain.xml.lock"));
    // Nothing is ever stored in the lock file: it exists to be locked.
    EXPECT_EQ(fs::file_size(dir / "D/ascmhl/ascmhl_chain.xml.lock"), 0u);
    // The chain goes but the lock file stays, so the next writer must not take the lock for a sign
    // that a chain exists.
    fs::remove(dir / "D/ascmhl/ascmhl_chain.xml");
    // No entries are given, so number 1 can come only from the manifest that is still in the
    // folder.
    ASSERT_TRUE(write_ascmhl(dir / "D", {}, generation_time + std::chrono::seconds(1)));
    EXPECT_EQ(chain_listing(read_file(dir / "D/ascmhl/ascmhl_chain.xml")).sequences, std::multiset<std::uint32_t>{1});
}

TEST(AscMhl, TemporariesOfAGoneWriterAreCleared) {
    TempDir dir;
    const fs::path folder = dir / "D/ascmhl";
    // No process runs under this number: process ids stay below 2^22 on Linux and are multiples of 4 on Windows.
    const std::string gone = "2147483646";
    // This test's own process is sure to be running, so temporaries under its number must be left
    // alone.
    const std::string running = std::to_string(platform::current_process_id());
    struct Case {
        std::string name;
        bool cleared;
    };
    // A temporary is cleared when its name is that of a manifest or the chain, then a process
    // number, a dash, a counter and .tmp, and no such process runs. The last three names each miss
    // part of that form: no number, another file's name, and an x before the number.
    const Case cases[] = {
        {"0001_D_2025-03-14_083005Z.mhl." + gone + "-1.tmp", true},
        {"ascmhl_chain.xml." + gone + "-3.tmp", true},
        {"ascmhl_chain.xml." + running + "-7.tmp", false},  // a writer of this very process may be at it
        {"0002_D_2025-03-14_083005Z.mhl." + running + "-2.tmp", false},
        {"ascmhl_chain.xml.tmp", false},
        {"notes.txt." + gone + "-1.tmp", false},  // not ours to clear
        {"ascmhl_chain.xml.x" + gone + "-1.tmp", false},
    };
    // They are all planted before the one write, which has to tell them apart in a single pass.
    for (const Case& c : cases) write_file(folder / c.name, "<hashlist");
    auto written = write_ascmhl(dir / "D", {{"a.wav", 1, july_first, 1}}, generation_time);
    ASSERT_TRUE(written) << written.error().text;
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.cleared) << c.name;
}

// A history that can take no generation fails as closed, so the run counts it; a link is never followed, be
// it the history's folder, its chain or the chain's lock, and what it leads to is neither written nor moved.
// Under Wine the link is the host's, which Wine shows as what it leads to.
TEST(AscMhl, ALinkAsTheHistoryFolderTheChainOrItsLockIsRefused) {
    // Well-formed and without entries, so if the link were followed the chain would be accepted
    // and extended, and the comparisons below would show it.
    const std::string chain = "<ascmhldirectory>\n</ascmhldirectory>\n";
    for (const char* name : {"ascmhl", "ascmhl/ascmhl_chain.xml", "ascmhl/ascmhl_chain.xml.lock"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        // The link stands in turn at D/ascmhl, at the chain and at the chain's lock.
        const fs::path link = dir / "D" / name;
        const bool is_folder = std::string_view(name) == "ascmhl";
        const fs::path elsewhere = dir / (is_folder ? "elsewhere" : "elsewhere.xml");
        if (is_folder)
            write_file(elsewhere / "ascmhl_chain.xml", chain);
        else
            write_file(elsewhere, chain);
        // Only the folder above the link is made; the link's own place has to be free.
        fs::create_directories(link.parent_path());
        // Declared after dir, so it is destroyed first, while the folder that holds the link is
        // still there.
        const reelwarden::testing::FolderLink made(elsewhere, link);
        if (made.refused()) GTEST_SKIP() << *made.refused();
        auto written = write_ascmhl(dir / "D", {{"a.wav", 1, july_first, 1}}, generation_time);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(),
                  (MhlFailure{base::utf8_path(link.filename()) + " is a symbolic link; not followed", true}));
        if (is_folder) {
            EXPECT_EQ(read_file(elsewhere / "ascmhl_chain.xml"), chain);
            // The empty ending lists everything in the folder, so a lock, a temporary or a
            // manifest written through the link would show.
            EXPECT_EQ(files_ending_in(elsewhere, ""), std::multiset<std::string>{"ascmhl_chain.xml"});
        } else {
            EXPECT_EQ(read_file(elsewhere), chain);
            // The refusal comes before the manifest takes its name, so none is left that a chain
            // does not list.
            EXPECT_EQ(files_ending_in(link.parent_path(), ".mhl"), std::multiset<std::string>{});
            EXPECT_FALSE(fs::exists(link.parent_path() / "ascmhl_chain.xml.damaged"));
        }
        // With nothing to add, nothing is refused and the link stays as it is.
        written = write_ascmhl(dir / "D", {}, generation_time);
        EXPECT_TRUE(written) << written.error().text;
    }
}

// A named pipe or a folder where the chain should be is no chain: on either build it is neither read (a
// pipe would wait) nor moved, the history is closed until someone mends it, and no temporary is left.
TEST(AscMhl, AChainThatIsNoFileIsRefusedAndLeavesNoTemporary) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
        TempDir dir;
        const fs::path folder = dir / "D/ascmhl";
        const fs::path chain = folder / "ascmhl_chain.xml";
        // For the second case the chain's own path is created as a folder; for the pipe only the
        // folder that will hold it.
        fs::create_directories(pipe ? folder : chain);
        if (pipe) {
#ifdef _WIN32
            if (!reelwarden::testing::running_under_wine())
                GTEST_SKIP() << "named pipes in a folder are made under Wine";
            const auto host = reelwarden::testing::host_name_of(chain);
            ASSERT_TRUE(host);
            ASSERT_EQ(reelwarden::testing::host_program("/usr/bin/mkfifo", {*host}), 0);
#else
            ASSERT_EQ(::mkfifo(chain.c_str(), 0644), 0);
#endif
        }
        auto written = write_ascmhl(dir / "D", {{"x", 1, july_first, 1}}, generation_time);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), (MhlFailure{"ascmhl_chain.xml is not a file; not read", true}));
        EXPECT_TRUE(platform::path_exists(chain));  // still there, as it was
        EXPECT_FALSE(fs::exists(folder / "ascmhl_chain.xml.damaged"));
        // Covers temporaries of the manifest as well as of the chain.
        EXPECT_EQ(files_ending_in(folder, ".tmp"), std::multiset<std::string>{});
        // With nothing to add, the same obstacle is not an error.
        written = write_ascmhl(dir / "D", {}, generation_time);
        EXPECT_TRUE(written) << written.error().text;
    }
}

// Ingests that end at the same moment on one destination each add their generation: every manifest is in
// the chain once, under a number of its own, and none of them fails.
TEST(AscMhl, IngestsEndingAtOnceEachGetTheirGenerationIntoTheChain) {
    // Four rounds of eight threads write to one history, 32 generations in all. In the first round
    // the writers also race to create the folder and the first chain.
    TempDir dir;
    constexpr int writers = 8;
    constexpr int rounds = 4;
    std::mutex failures_mutex;
    std::vector<std::string> failures;
    for (int round = 0; round < rounds; ++round) {
        // A new barrier for each round. It and the round's number are used by reference in the
        // threads, which is sound because the threads are joined before the round ends.
        std::barrier start(writers);
        std::vector<std::thread> ingests;
        // The writer's number is captured by value, since the loop changes it while earlier
        // threads may still be starting.
        for (int writer = 0; writer < writers; ++writer)
            ingests.emplace_back([&, writer] {
                // Path and hash differ for each thread and round: writer 3 in round 2 has
                // A003/C0002.MP4 and the hash 3 * 4 + 2 = 14.
                const MhlEntry entry{fmt::format("A00{}/C{:04}.MP4", writer, round), 10, july_first,
                                     static_cast<std::uint64_t>(writer * rounds + round)};
                // Holds the threads until all eight are ready, so that the calls overlap as much
                // as possible.
                start.arrive_and_wait();
                // All writers of a round pass the same time, so the number is all that keeps their
                // manifests' names apart.
                auto written = write_ascmhl(dir / "D", {entry}, generation_time + std::chrono::seconds(round));
                // Taken only after the write has returned; held any earlier, it would put the
                // writers in line and hide the race under test.
                const std::lock_guard guard(failures_mutex);
                if (!written)
                    failures.push_back(written.error().text);
                else if (!written->warnings.empty())
                    failures.push_back(written->warnings.front());
            });
        for (std::thread& ingest : ingests) ingest.join();
    }
    // The threads only collect messages; they are judged here, once all have been joined.
    EXPECT_EQ(failures, std::vector<std::string>{});
    const fs::path folder = dir / "D/ascmhl";
    const ChainListing listing = chain_listing(read_file(folder / "ascmhl_chain.xml"));
    // Compares both ways at once: a manifest without an entry, an entry without a manifest and a
    // double entry all fail.
    EXPECT_EQ(listing.names, files_ending_in(folder, ".mhl"));
    std::multiset<std::uint32_t> every_number;
    // 1 to 32 with no gap and no repeat, although which writer got which number is left open.
    for (std::uint32_t sequence = 1; sequence <= writers * rounds; ++sequence) every_number.insert(sequence);
    EXPECT_EQ(listing.sequences, every_number);
    EXPECT_EQ(intact_manifests(folder).size(), static_cast<std::size_t>(writers * rounds));
    EXPECT_EQ(files_ending_in(folder, ".tmp"), std::multiset<std::string>{});
    expect_well_formed(folder / "ascmhl_chain.xml");
}

#ifndef _WIN32
// NFS without a lock manager and some FUSE and SMB mounts cannot lock: the generations are written all the same.
TEST(AscMhl, ADriveThatCannotLockGetsItsGenerationsUnlocked) {
    std::string why;
    // Mounts a file system that turns down flock, so the writer meets the refusal through the real
    // system call.
    const reelwarden::testing::RefusingFs fuse(reelwarden::testing::RefusingFs::Refuses::flock, why);
    // A reason is given when the mount could not be made, and the test is then skipped.
    if (!why.empty()) GTEST_SKIP() << why;
    const fs::path root = fuse.root() / "D";
    auto first = write_ascmhl(root, {{"a.wav", 1, july_first, 1}}, generation_time);
    ASSERT_TRUE(first) << first.error().text;
    auto second = write_ascmhl(root, {{"b.wav", 2, july_first, 2}}, generation_time + std::chrono::seconds(1));
    ASSERT_TRUE(second) << second.error().text;
    const ChainListing listing = chain_listing(read_file(root / "ascmhl/ascmhl_chain.xml"));
    EXPECT_EQ(listing.names, files_ending_in(root / "ascmhl", ".mhl"));
    // Without a lock the second writer must still read the first one's chain and continue it. The
    // two run one after the other, as writers at the same moment are not what is promised here.
    EXPECT_EQ(listing.sequences, (std::multiset<std::uint32_t>{1, 2}));
}
#endif

#ifndef _WIN32
// A drive that keeps another byte than it was given: the manifest and the chain are each read back before they
// take their names, as copies are, so a history a reader would reject is never named. A manifest that fails
// leaves nothing; a chain that fails leaves the old chain and the manifest, which the next writer lists.
TEST(AscMhl, AManifestOrChainThatReadsBackOtherwiseIsNotNamed) {
    struct Case {
        const char* name;
        reelwarden::testing::RefusingFs::Flip flip;
        std::size_t manifests_left;
    };
    // In the first case the manifest reads back wrong and never gets its name, so none is left. In
    // the second the manifest has passed its check and stays, and it is the chain that fails.
    const Case cases[] = {{"the manifest", {".mhl", 1000}, 0}, {"the chain", {"ascmhl_chain.xml", 200}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const reelwarden::testing::RefusingFs fuse(reelwarden::testing::RefusingFs::Refuses::nothing, why, {}, c.flip);
        if (!why.empty()) GTEST_SKIP() << why;
        std::vector<MhlEntry> entries;
        // The files themselves are hashed as the mount gives them back; their names match neither
        // of the two patterns.
        for (int i = 0; i < 6; ++i)
            entries.push_back(
                file_entry(fuse.root() / "D", fmt::format("A001/C{:04}.MOV", i), fmt::format("clip {}", i)));
        const auto written = write_ascmhl(fuse.root() / "D", entries, generation_time);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().text, "the drive gave back other bytes than were written");
        // The folder behind the mount is looked at directly, so the checks see what was really
        // stored.
        const fs::path backing = fuse.folder() / "D";
        EXPECT_EQ(files_ending_in(backing / "ascmhl", ".mhl").size(), c.manifests_left);
        EXPECT_TRUE(files_ending_in(backing / "ascmhl", ".tmp").empty());
        // This was the first generation, so there is no old chain to fall back on, and the bad one
        // must not appear under the chain's name.
        EXPECT_FALSE(fs::exists(backing / "ascmhl/ascmhl_chain.xml"));
        EXPECT_EQ(ascmhl_history_faults(backing), c.manifests_left == 0
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"there are manifests but no chain"});
        // The drive mended: the next writer lists what is there, and the history verifies.
        ASSERT_TRUE(write_ascmhl(backing, {}, generation_time + std::chrono::seconds(1)));
        EXPECT_EQ(ascmhl_history_faults(backing), std::vector<std::string>{});
    }
}
#endif

// A manifest changed after its generation was written (or gone) makes the history one a reader rejects for
// good: every later generation names it, and is still added.
TEST(AscMhl, AGenerationWhoseManifestNoLongerMatchesItsC4IdIsNamed) {
    TempDir dir;
    const fs::path root = dir / "D";
    ASSERT_TRUE(write_ascmhl(root, {file_entry(root, "a.wav", "a")}, generation_time));
    ASSERT_TRUE(write_ascmhl(root, {file_entry(root, "b.wav", "b")}, generation_time + std::chrono::seconds(1)));
    const auto manifests = files_ending_in(root / "ascmhl", ".mhl");
    ASSERT_EQ(manifests.size(), 2u);
    // The names come sorted and begin with the number, so the first is generation 1 and the last
    // generation 2.
    const fs::path first = root / "ascmhl" / *manifests.begin(), second = root / "ascmhl" / *manifests.rbegin();
    std::string bytes = read_file(first);
    // Turning over every bit gives a different byte whatever was there, and the length stays the
    // same, so only the C4 ID can tell.
    bytes[200] = static_cast<char>(~bytes[200]);
    write_file(first, bytes);
    // One generation is changed and the other is gone, so that both messages are seen in one run.
    fs::remove(second);
    const auto written = write_ascmhl(root, {file_entry(root, "c.wav", "c")},
                                      generation_time + std::chrono::seconds(2));
    ASSERT_TRUE(written) << written.error().text;
    // The generations are named in the chain's order, in a list of their own: the write succeeded,
    // and the damage lies in what was there before it.
    EXPECT_EQ(written->damaged,
              (std::vector<std::string>{
                  fmt::format("The ASC MHL history's generation 1 is damaged: its manifest {} does not match the C4 id "
                              "the chain gives it: it was changed or damaged after it was written.",
                              first.filename().string()),
                  fmt::format("The ASC MHL history's generation 2 is damaged: its manifest {} is missing.",
                              second.filename().string())}));
    EXPECT_EQ(files_ending_in(root / "ascmhl", ".mhl").size(), 2u);  // the new one beside the changed one
    // A history whose manifests all match names nothing.
    TempDir clean;
    ASSERT_TRUE(write_ascmhl(clean / "D", {file_entry(clean / "D", "a.wav", "a")}, generation_time));
    const auto again = write_ascmhl(clean / "D", {file_entry(clean / "D", "b.wav", "b")},
                                    generation_time + std::chrono::seconds(1));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->damaged.empty());
}
