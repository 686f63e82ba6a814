/*
 * Runs write_transfer_logs over hand-built transfer summaries and checks both the files it leaves
 * on disk and the warnings it returns. A summary pairs rows with destinations by index, so a row's
 * destination number, the summary's destinations and the list of root folders passed in must line
 * up. The helpers build rows and options, find the resulting log or manifest, and read it back.
 * Further tests call settle_left_logs, write_transfer_log_csv and prune_transfer_logs directly on
 * folders they prepare. Most rows describe copies that are not on disk, so what the records say of
 * them comes from the rows.
 */
#include "reports/transfer_logs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ctime>

#include "base/text.h"
#include "base/utf8_path.h"
#include "platform/dir_entries.h"
#include "platform/file_names.h"
#include "platform/process_id.h"
#include "transfer/checksum.h"
#include "support/test_support.h"
#ifndef _WIN32
#include <fmt/format.h>
#include <thread>

#include "support/refusing_fs.h"
#endif

using namespace reelwarden;
using namespace reelwarden::reports;
using reelwarden::testing::EnvGuard;
using reelwarden::testing::have_program;
using reelwarden::testing::read_file;
using reelwarden::testing::TempDir;
using reelwarden::testing::write_file;
namespace fs = std::filesystem;

namespace {

// 2024-07-01 12:00:00 UTC.
constexpr base::FileTime july_first = 1719835200ULL * base::file_time_units_per_second + base::file_time_unix_epoch;

// Builds one result row as a transfer run would hand it over. `destination` is the index into the
// summary's destinations and has to match the root given, since both are set independently here. A
// checksum of nullopt stands for a copy that was not hashed. Source folder, size and write time
// are fixed, so the expected log lines can spell them out.
transfer::TransferRow row(const fs::path& root, const std::string& relative, std::size_t destination,
                          transfer::FileOutcome outcome, std::optional<std::uint64_t> checksum) {
    return {.checksum = checksum,
            .source = fs::path("/media/card") / base::path_from_utf8(relative),
            .destination_path = root / base::path_from_utf8(relative),
            .sidecar_path = root / base::path_from_utf8(relative + ".xmp"),
            .outcome = std::move(outcome),
            .destination = destination,
            .size = 1234,
            .modified = july_first};
}

// The two optionals switch the two kinds of record separately: `log_folder` is where the local log
// goes, `log_format` chooses what the destinations get. With nullopt for `log_format` no
// destination gets a log, while a local one is still written.
transfer::TransferOptions log_options(std::optional<fs::path> log_folder, std::string source_name,
                                      std::optional<settings::LogFormat> log_format) {
    transfer::TransferOptions options;
    options.log_folder = std::move(log_folder);
    options.source_name = std::move(source_name);
    options.log_format = log_format;
    return options;
}

// Gives the first entry the iterator meets, in no set order, so it suits a folder expected to hold
// a single file. An empty folder gives an empty path, which some tests check for; a missing folder
// makes directory_iterator throw, which fails the test.
fs::path only_file(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) return entry.path();
    return {};
}

// Picks by extension because the manifest is not alone in its folder: the chain's lock file, for
// one, stays there too. Gives an empty path when there is no manifest.
fs::path first_manifest(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".mhl") return entry.path();
    return {};
}

// Reads the log back with Python's csv module, so the quoting is judged by a reader other than the
// program itself. The fields of a row are joined with "|", which shows where each field ended: a
// comma inside a quoted field stays a comma.
std::string python_csv_rows(const fs::path& file) {
    std::string out;
    // newline='' leaves line breaks to the csv module, which needs them untouched to tell a break
    // inside quotes from the end of a row.
    const std::string command =
        "python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')): "
        "print('|'.join(r))\" '" +
        file.string() + "'";
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        // A line longer than the buffer arrives in several pieces; appending them joins it again.
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    // If the pipe could not be opened this is empty, so the caller's comparison fails rather than
    // passing unnoticed.
    return out;
}

// Sets the write time `days` before now.
void make_old(const fs::path& path, int days) {
    // system_clock counts from the Unix epoch, FileTime from its own epoch in finer units. The
    // time is cut to whole seconds, scaled to those units, then shifted by file_time_unix_epoch.
    // The lost fraction of a second does not matter for ages given in days.
    const auto then = std::chrono::system_clock::now() - std::chrono::days(days);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
    reelwarden::testing::set_modified(
        path, base::file_time_unix_epoch + static_cast<base::FileTime>(seconds) * base::file_time_units_per_second);
}

// The source column names the card's files in the system's own form.
#ifdef _WIN32
const std::string card_folder = "\\media\\card\\A001\\";
#else
const std::string card_folder = "/media/card/A001/";
#endif

}  // namespace

// One summary with two destinations yields three files: a log on each destination with its own
// rows, and a local one with the rows of both. None of the folders exist beforehand, so the writer
// has to create them.
TEST(TransferLogs, CsvOnEveryLiveDestinationAndTheLocalLog) {
    // Logs give times in local time, so the zone is fixed: UTC+1, and UTC+2 from the last Sunday
    // of March to the last Sunday of October. The rows' 12:00 UTC on 1 July therefore reads
    // 14:00:00.
    REELWARDEN_SKIP_WITHOUT_TZ("CET-1CEST,M3.5.0,M10.5.0/3");
    reelwarden::testing::TimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    TempDir dir;
    const fs::path primary = dir / "Primary", backup = dir / "Backup", local = dir / "logs";
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.rows = {
        row(primary, "A001/C0001.MP4", 0, {transfer::FileOutcome::Kind::Copied, {}}, 0x2a),
        row(backup, "A001/C0001.MP4", 1, {transfer::FileOutcome::Kind::Copied, {}}, 0x2a),
        row(primary, "A001/say \"hi\".wav", 0, {transfer::FileOutcome::Kind::Failed, "disk error, retry"},
            std::nullopt),
        row(backup, "A001/say \"hi\".wav", 1, {transfer::FileOutcome::Kind::AlreadyThere, {}}, std::nullopt),
    };
    // The source name is chosen to need changes before it can be part of a file name: the leading
    // dot goes and "?" becomes "_", so ".Card 1?" gives " Card 1_.csv" after the time stamp.
    const transfer::TransferOptions options = log_options(local, ".Card 1?", settings::LogFormat::Csv);
    EXPECT_TRUE(write_transfer_logs(summary, {primary, backup}, options).empty());

    const fs::path primary_log = only_file(primary / "Transfer logs");
    // The front of the name holds the time of the run, which the test cannot know, so just the end
    // is compared.
    EXPECT_TRUE(primary_log.filename().string().ends_with(" Card 1_.csv")) << primary_log;
    // All the logs of one run share one file name, so the local log can be matched to those on the
    // drives.
    EXPECT_EQ(primary_log.filename(), only_file(backup / "Transfer logs").filename());
    EXPECT_EQ(primary_log.filename(), only_file(local).filename());
    // The checksum is padded to 16 hex digits, so 0x2a ends a run of zeros, and a row without one
    // leaves the field empty. Fields are quoted where they need it: the path for its quotes, which
    // are doubled, and the result for the comma in "disk error, retry". A destination's own log
    // has no destination column.
    EXPECT_EQ(read_file(primary_log),
              "path,size,modified,xxh64,result,source\n"
              "A001/C0001.MP4,1234,2024-07-01 14:00:00,000000000000002a,copied," +
                  card_folder +
                  "C0001.MP4\n"
                  "\"A001/say \"\"hi\"\".wav\",1234,2024-07-01 14:00:00,,\"failed: disk error, retry\","
                  "\"" +
                  card_folder + "say \"\"hi\"\".wav\"\n");
    // Placed after the exact comparison above, so that part is still checked on a machine without
    // Python.
    if (!have_program("python3")) GTEST_SKIP() << "python3 is needed to read the logs back";
    // The local log puts the destination's root first in each row and keeps the order of
    // summary.rows, so the two copies of one file stand next to each other.
    EXPECT_EQ(python_csv_rows(only_file(local)),
              "destination|path|size|modified|xxh64|result|source\n" + primary.string() +
                  "|A001/C0001.MP4|1234|2024-07-01 14:00:00|000000000000002a|copied|" + card_folder + "C0001.MP4\n" +
                  backup.string() + "|A001/C0001.MP4|1234|2024-07-01 14:00:00|000000000000002a|copied|" + card_folder +
                  "C0001.MP4\n" + primary.string() +
                  "|A001/say \"hi\".wav|1234|2024-07-01 14:00:00||failed: disk error, retry|" + card_folder +
                  "say \"hi\".wav\n" + backup.string() +
                  "|A001/say \"hi\".wav|1234|2024-07-01 14:00:00||already there|" + card_folder + "say \"hi\".wav\n");
}

// A manifest lists files by their hash, so a row without a checksum has nothing to enter. Leaving
// it out is no problem of the run: the warnings stay empty.
TEST(TransferLogs, AscMhlLeavesOutUnhashedRows) {
    TempDir dir;
    const fs::path primary = dir / "Primary";
    transfer::TransferSummary summary;
    summary.destinations.resize(1);
    // (Copies already there are read back and listed: see the transfer run's history tests.)
    summary.rows = {row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1),
                    row(primary, "b.wav", 0, {transfer::FileOutcome::Kind::NotCopied, {}}, std::nullopt)};
    const transfer::TransferOptions options = log_options(std::nullopt, "card", settings::LogFormat::AscMhl);
    EXPECT_TRUE(write_transfer_logs(summary, {primary}, options).empty());
    const std::string manifest = read_file(first_manifest(primary / "ascmhl"));
    // Matching from ">" to "</path>" pins the whole text of the path element. The check for
    // "b.wav" is looser on purpose: that name may not appear in the manifest in any form.
    EXPECT_NE(manifest.find(">a.wav</path>"), std::string::npos);
    EXPECT_EQ(manifest.find("b.wav"), std::string::npos);
}

// A destination that filled up gets the record of the copies it holds, as a live one does; one that was
// disconnected gets none (it would land in its empty mount folder), and the run says it has none.
TEST(TransferLogs, AFullDestinationGetsItsRecordsAndADisconnectedOneIsSaidToHaveNone) {
    // `says` is the whole text of the expected warning; it is null where `written` is true, as no
    // warning is expected then.
    struct Case {
        const char* name;
        transfer::DestinationState state;
        settings::LogFormat format;
        const char* folder;
        bool written;
        const char* says;
    };
    using State = transfer::DestinationState;
    const Case cases[] = {
        {"full, CSV", State::Full, settings::LogFormat::Csv, "Transfer logs", true, nullptr},
        {"full, ASC MHL", State::Full, settings::LogFormat::AscMhl, "ascmhl", true, nullptr},
        {"disconnected, CSV", State::Disconnected, settings::LogFormat::Csv, "Transfer logs", false,
         "Transfer log not written (the drive was disconnected)."},
        {"disconnected, ASC MHL", State::Disconnected, settings::LogFormat::AscMhl, "ascmhl", false,
         "ASC MHL not written (the drive was disconnected)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path primary = dir / "Primary", backup = dir / "Backup";
        // The copy is really on the backup and its row carries its true checksum, so the record is
        // checked against a destination that holds what the row claims. Writing it also makes the
        // Backup folder exist, which means a missing log folder later is due to the destination's
        // state and not to a missing root.
        write_file(backup / "a.wav", "the copy made before the backup stopped");
        std::atomic<std::uint64_t> unseen{0};
        const std::uint64_t checksum = *transfer::xxh64_file(backup / "a.wav", unseen);
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        // The first destination keeps its default state, so whatever differs between the cases
        // comes from the second one.
        summary.destinations[1].state = c.state;
        summary.rows = {row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, checksum),
                        row(backup, "a.wav", 1, {transfer::FileOutcome::Kind::Copied, {}}, checksum),
                        row(primary, "b.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, checksum),
                        row(backup, "b.wav", 1, {transfer::FileOutcome::Kind::NotCopied, {}}, std::nullopt)};
        const auto warnings = write_transfer_logs(summary, {primary, backup},
                                                  log_options(std::nullopt, "card", c.format));
        // The folder itself is tested, not just a file in it: for a disconnected destination not
        // even an empty log folder may appear.
        EXPECT_EQ(fs::exists(backup / c.folder), c.written);
        if (c.written) {
            EXPECT_TRUE(warnings.empty());
            // The CSV folder holds a single file, while the manifest has to be picked out from its
            // companions by extension.
            const std::string record = read_file(c.format == settings::LogFormat::Csv
                                                     ? only_file(backup / c.folder)
                                                     : first_manifest(backup / c.folder));
            EXPECT_NE(record.find("a.wav"), std::string::npos) << record;
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below index warnings[0] and must not run on
        // an empty list.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].place, transfer::ReportPlace::dest(1));
        EXPECT_EQ(warnings[0].text, c.says);
        EXPECT_EQ(warnings[0].severity, transfer::Severity::Error);
        EXPECT_TRUE(warnings[0].missing_record);
    }
}

// Names of more than ASCII keep their spelling in the logs and in the logs' own names (on Windows, the
// system's UTF-16), for a destination, a source and a copy so named.
TEST(TransferLogs, NamesBeyondAsciiKeepTheirSpelling) {
    TempDir dir;
    const fs::path primary = dir / base::path_from_utf8("Ωmega"), backup = dir / base::path_from_utf8("Backup ü");
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    const std::string copy = "Überspielung/take 1 – é.wav";
    summary.rows = {row(primary, copy, 0, {transfer::FileOutcome::Kind::Copied, {}}, 0x2a),
                    row(backup, copy, 1, {transfer::FileOutcome::Kind::Copied, {}}, 0x2a)};
    EXPECT_TRUE(
        write_transfer_logs(summary, {primary, backup}, log_options(std::nullopt, "wcärd", settings::LogFormat::Csv))
            .empty());
    const fs::path log = only_file(primary / "Transfer logs");
    EXPECT_TRUE(base::utf8_path(log.filename()).ends_with(" wcärd.csv")) << base::utf8_path(log);
    // The line break before and the comma after pin the path as a whole, unquoted first field:
    // neither the accents nor the dash cause quoting.
    EXPECT_NE(read_file(log).find("\n" + copy + ",1234,"), std::string::npos) << read_file(log);

    EXPECT_TRUE(
        write_transfer_logs(summary, {primary, backup}, log_options(std::nullopt, "wcärd", settings::LogFormat::AscMhl))
            .empty());
    const fs::path manifest = first_manifest(backup / "ascmhl");
    // The number is still 0001 although a CSV log was written to this destination just before: a
    // CSV log does not count as a generation of the ASC MHL history.
    EXPECT_TRUE(base::utf8_path(manifest.filename()).starts_with("0001_Backup ü_")) << base::utf8_path(manifest);
    EXPECT_NE(read_file(manifest).find(">" + copy + "</path>"), std::string::npos);
}

#ifndef _WIN32
// Two Latin-1 names once read the same in a log ("\uFFFDt\uFFFD.jpg"): each is named by its bytes now, the
// same way in the destination's log, the local log and the warnings of the history.
TEST(TransferLogs, NamesThatAreNotUTF8StayApart) {
    TempDir dir;
    const fs::path primary = dir / "Primary";
    transfer::TransferSummary summary;
    summary.destinations.resize(1);
    // A hex escape in a C++ string runs until the first character that is not a hex digit; here
    // "t" and "." end it, so each name has two single bytes above 0x7F.
    summary.rows = {row(primary, "2024/05 May/\xE9t\xE9.jpg", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1),
                    row(primary, "2024/05 May/\xE8t\xE8.jpg", 0, {transfer::FileOutcome::Kind::Copied, {}}, 2)};
    // The text expected in the logs: the doubled backslash in the code is one backslash, so byte
    // 0xE9 is shown as the four characters \xE9.
    const std::string first = "2024/05 May/\\xE9t\\xE9.jpg", second = "2024/05 May/\\xE8t\\xE8.jpg";

    EXPECT_TRUE(
        write_transfer_logs(summary, {primary}, log_options(dir / "logs", "card", settings::LogFormat::Csv)).empty());
    for (const fs::path& log : {only_file(primary / "Transfer logs"), only_file(dir / "logs")}) {
        SCOPED_TRACE(log.string());
        const std::string text = read_file(log);
        // The escapes are plain ASCII, so the log remains valid UTF-8 although the names in it are
        // not.
        EXPECT_TRUE(base::text::is_valid_utf8(text));
        EXPECT_NE(text.find(first + ",1234,"), std::string::npos) << text;
        EXPECT_NE(text.find(second + ",1234,"), std::string::npos) << text;
        // The comma in front and the line break behind tie this match to the last column, the
        // source, where the same escaping has to apply as in the path column.
        EXPECT_NE(text.find(",/media/card/" + first + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(",/media/card/" + second + "\n"), std::string::npos) << text;
    }

    // Nothing is left for a manifest: no history is started, and each copy left out is a problem.
    const auto warnings = write_transfer_logs(summary, {primary},
                                              log_options(std::nullopt, "card", settings::LogFormat::AscMhl));
    // One warning for each row left out, in the order of the rows, with the name spelled as in the
    // CSV log.
    const std::vector<transfer::TrailWarning> expected = {
        {transfer::ReportPlace::dest(0), first + " was left out of the ASC MHL manifest: its name is not valid UTF-8.",
         transfer::Severity::Error},
        {transfer::ReportPlace::dest(0), second + " was left out of the ASC MHL manifest: its name is not valid UTF-8.",
         transfer::Severity::Error}};
    EXPECT_EQ(warnings, expected);
    EXPECT_FALSE(fs::exists(primary / "ascmhl"));
}

// A Latin-1 "caf\xE9.JPG" and a real name holding a backslash, "x", "E9" once gave one row and one warning
// name: a backslash is doubled in every name shown.
TEST(TransferLogs, ANameHoldingAnEscapeAsTextIsNotTakenForOneThatIsNotUTF8) {
    TempDir dir;
    const fs::path primary = dir / "Primary";
    transfer::TransferSummary summary;
    summary.destinations.resize(1);
    // The first name holds the single byte 0xE9, the second the four characters \xE9. Shown in a
    // log, the first becomes caf\xE9.JPG and the second caf\\xE9.JPG, so the two cannot be
    // confused.
    summary.rows = {row(primary, "caf\xE9.JPG", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1),
                    row(primary, "caf\\xE9.JPG", 0, {transfer::FileOutcome::Kind::Copied, {}}, 2)};

    EXPECT_TRUE(
        write_transfer_logs(summary, {primary}, log_options(std::nullopt, "card", settings::LogFormat::Csv)).empty());
    const std::string text = read_file(only_file(primary / "Transfer logs"));
    EXPECT_NE(text.find("\ncaf\\xE9.JPG,1234,"), std::string::npos) << text;
    EXPECT_NE(text.find("\ncaf\\\\xE9.JPG,1234,"), std::string::npos) << text;
    EXPECT_NE(text.find(",/media/card/caf\\xE9.JPG\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",/media/card/caf\\\\xE9.JPG\n"), std::string::npos) << text;

    // The manifest keeps the real name as it is; the warning names the other one.
    const auto warnings = write_transfer_logs(summary, {primary},
                                              log_options(std::nullopt, "card", settings::LogFormat::AscMhl));
    const std::vector<transfer::TrailWarning> expected = {
        {transfer::ReportPlace::dest(0),
         "caf\\xE9.JPG was left out of the ASC MHL manifest: its name is not valid UTF-8.", transfer::Severity::Error}};
    EXPECT_EQ(warnings, expected);
    // Unlike the log, the manifest does not double the backslash, so the path matches the name on
    // the drive. This is the second row, whose text happens to equal what the warning shows for
    // the first. One name left out does not stop the manifest for the rest.
    EXPECT_NE(read_file(first_manifest(primary / "ascmhl")).find(">caf\\xE9.JPG</path>"), std::string::npos);
}
#endif

namespace {

// No process runs under this number: process ids stay below 2^22 on Linux and are multiples of 4 on Windows.
constexpr std::string_view gone_writer = "2147483646";

}  // namespace

// A kill between a log's writing and its naming left it as a temporary holding the only copy of the
// checksums: the next run names a whole one as its log, and clears one cut short.
TEST(TransferLogs, LogsAKilledWriterLeftAreNamedOrCleared) {
    TempDir dir;
    const fs::path logs = dir / "Transfer logs";
    // The last row has a comma and doubled quotes inside a quoted field, so deciding whether the
    // file is whole takes real CSV reading, not a count of commas or quotes.
    const std::string whole =
        "path,size,modified,xxh64,result,source\n"
        "A001/C0001.MP4,1234,2024-07-01 14:00:00,000000000000002a,copied,/media/card/C0001.MP4\n"
        "\"A001/say \"\"hi,\"\".wav\",5,2024-07-01 14:00:00,,\"failed: a, b\",/media/card/x.wav\n";
    // The local log's header begins with a destination column; it has to be recognised as a log
    // just like the shorter header.
    const std::string local =
        "destination,path,size,modified,xxh64,result,source\n/d,a,1,2024-07-01 14:00:00,,copied,/s\n";
    // This test's own process is certain to be running, which makes its number a writer that is
    // still alive.
    const std::string running = std::to_string(platform::current_process_id());
    struct Case {
        std::string temporary;
        std::string bytes;
        const char* named;  // the log it becomes; null: removed, or left when `stays`
        bool stays;
    };
    // A temporary is named after its log, then the writer's process number, a dash, a counter and
    // ".tmp". Cutting nine bytes from `whole` loses the final line break and ends the last row at
    // "/media/ca"; cutting after "hi," leaves a quote open. Names without the number, or not for a
    // .csv, are not the program's to touch and stay even with whole contents.
    const Case cases[] = {
        {"2025-03-14_093005 card.csv." + std::string(gone_writer) + "-1.tmp", whole, "2025-03-14_093005 card.csv",
         false},
        {"2025-03-14_093006 card.csv." + std::string(gone_writer) + "-2.tmp", local, "2025-03-14_093006 card.csv",
         false},
        {"taken.csv." + std::string(gone_writer) + "-3.tmp", whole, "taken (2).csv", false},
        {"cut in a line.csv." + std::string(gone_writer) + "-4.tmp", whole.substr(0, whole.size() - 9), nullptr, false},
        {"cut in a quote.csv." + std::string(gone_writer) + "-5.tmp", whole.substr(0, whole.find("hi,") + 3), nullptr,
         false},
        {"zeros.csv." + std::string(gone_writer) + "-6.tmp", std::string(200, '\0'), nullptr, false},
        {"no header.csv." + std::string(gone_writer) + "-7.tmp", "a,b\n", nullptr, false},
        {"running.csv." + running + "-8.tmp", whole, nullptr, true},  // its writer may still name it
        {"plain.csv.tmp", whole, nullptr, true},
        {"other.txt." + std::string(gone_writer) + "-9.tmp", whole, nullptr, true},
    };
    // Takes the name that "taken.csv…-3.tmp" would get, so that one has to become "taken (2).csv".
    write_file(logs / "taken.csv", "an earlier log");
    for (const Case& c : cases) write_file(logs / base::path_from_utf8(c.temporary), c.bytes);
    settle_left_logs(logs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temporary);
        // Holds for the named ones too: `stays` is false there, since the temporary must be gone
        // once it has become the log.
        EXPECT_EQ(fs::exists(logs / base::path_from_utf8(c.temporary)), c.stays);
        if (c.named) {
            EXPECT_EQ(read_file(logs / c.named), c.bytes);
        }
    }
    // Naming the leftover must not have replaced the log that was there first.
    EXPECT_EQ(read_file(logs / "taken.csv"), "an earlier log");
}

// With no format chosen for the destinations, neither kind of record folder is made there, but the
// local log does not depend on that choice.
TEST(TransferLogs, NoDestinationLogsStillWritesTheLocalOne) {
    TempDir dir;
    const fs::path primary = dir / "Primary";
    transfer::TransferSummary summary;
    summary.destinations.resize(1);
    summary.rows = {row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1)};
    const transfer::TransferOptions options = log_options(dir / "logs", "card", std::nullopt);
    EXPECT_TRUE(write_transfer_logs(summary, {primary}, options).empty());
    EXPECT_FALSE(fs::exists(primary / "Transfer logs"));
    EXPECT_FALSE(fs::exists(primary / "ascmhl"));
    EXPECT_FALSE(only_file(dir / "logs").empty());
}

TEST(TransferLogs, AWriteFailureBecomesOneWarningForThatDestination) {
    TempDir dir;
    const fs::path primary = dir / "Primary", backup = dir / "Backup";
    // A plain file under the folder's name makes creating the folder fail on any system, without
    // needing permissions or a full drive.
    write_file(backup / "Transfer logs", "a file where the folder should be");
    write_file(dir / "logs", "and one where the local folder should be");
    transfer::TransferSummary summary;
    summary.destinations.resize(2);
    summary.rows = {row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1),
                    row(backup, "a.wav", 1, {transfer::FileOutcome::Kind::Copied, {}}, 1)};
    const transfer::TransferOptions options = log_options(dir / "logs", "card", settings::LogFormat::Csv);
    const auto warnings = write_transfer_logs(summary, {primary, backup}, options);
    // The destination's warning comes first and the local log's second. The local one belongs to
    // no destination, so it is placed at the source.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].place, transfer::ReportPlace::dest(1));
    // The reason between the brackets is the system's own wording and differs between platforms,
    // so just the text around it is compared.
    EXPECT_TRUE(warnings[0].text.starts_with("Transfer log not written (")) << warnings[0].text;
    EXPECT_TRUE(warnings[0].text.ends_with(").")) << warnings[0].text;
    // A record the settings ask for that is missing is a problem of the run, and the outcome names it.
    EXPECT_EQ(warnings[1].place, transfer::ReportPlace::source());
    EXPECT_TRUE(warnings[1].text.starts_with("Local transfer log not written (")) << warnings[1].text;
    for (const transfer::TrailWarning& warning : warnings) {
        EXPECT_EQ(warning.severity, transfer::Severity::Error);
        EXPECT_TRUE(warning.missing_record);
    }
    // The failures on the backup and in the local folder do not keep the primary from getting its
    // log.
    EXPECT_FALSE(only_file(primary / "Transfer logs").empty());
}

#ifndef _WIN32
namespace {

// The names in `folder`. A file removed while still open shows as ".fuse_hidden…" until FUSE has heard of
// its close, which comes after the close returned: that is waited for.
std::vector<std::string> names_once_fuse_settles(const fs::path& folder) {
    // Each try lists the folder afresh. After 500 waits of 10 ms, about five seconds, the names
    // are returned as they are, so a hidden file that never goes away shows up in the caller's
    // comparison instead of hanging the test.
    for (int tries = 0;; ++tries) {
        std::vector<std::string> names;
        bool hidden = false;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
            hidden = hidden || names.back().starts_with(".fuse_hidden");
        }
        if (!hidden || tries == 500) return names;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

// A log the drive does not take, at a write or at the flush, is not left there, whole or in part: "not
// written" holds, and a later look at the drive finds no log that claims what nobody could check.
TEST(TransferLogs, ALogTheDriveFailsToTakeLeavesNoFileThere) {
    using reelwarden::testing::RefusingFs;
    // `left` is compared in listing order, which is not fixed, so it works as it stands for lists
    // of no more than one name.
    struct Case {
        const char* name;
        RefusingFs::Refuses refuses;
        settings::LogFormat log_format;
        const char* log;
        const char* folder;
        std::vector<std::string> left;  // the chain's lock stays by design: it claims nothing
    };
    // A refused write stops the file partway, while a refused fsync comes when all the bytes have
    // been handed over. In both cases the record has to be removed again, so each format is tried
    // with each.
    const Case cases[] = {
        {"CSV, a write fails",
         RefusingFs::Refuses::write,
         settings::LogFormat::Csv,
         "Transfer log",
         "Transfer logs",
         {}},
        {"CSV, the flush fails",
         RefusingFs::Refuses::fsync,
         settings::LogFormat::Csv,
         "Transfer log",
         "Transfer logs",
         {}},
        {"ASC MHL, a write fails",
         RefusingFs::Refuses::write,
         settings::LogFormat::AscMhl,
         "ASC MHL",
         "ascmhl",
         {"ascmhl_chain.xml.lock"}},
        {"ASC MHL, the flush fails",
         RefusingFs::Refuses::fsync,
         settings::LogFormat::AscMhl,
         "ASC MHL",
         "ascmhl",
         {"ascmhl_chain.xml.lock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // Made anew for each case, as the refused operation is fixed at construction. If it cannot
        // be set up, `why` holds the reason and the whole test is skipped.
        const RefusingFs fuse(c.refuses, why);
        if (!why.empty()) GTEST_SKIP() << why;
        TempDir dir;
        // The primary is on an ordinary temporary folder and the backup on the refusing file
        // system, so just the second destination can fail.
        const fs::path primary = dir / "Primary", backup = fuse.root() / "Backup";
        transfer::TransferSummary summary;
        summary.destinations.resize(2);
        summary.rows = {row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1),
                        row(backup, "a.wav", 1, {transfer::FileOutcome::Kind::Copied, {}}, 1)};
        const auto warnings = write_transfer_logs(summary, {primary, backup},
                                                  log_options(std::nullopt, "card", c.log_format));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].place, transfer::ReportPlace::dest(1));
        // Both the refused write and the refused flush arrive as the same I/O error, so one text
        // fits both. For CSV it reads "Transfer log not written (Input/output error (os error
        // 5)).".
        EXPECT_EQ(warnings[0].text, fmt::format("{} not written (Input/output error (os error 5)).", c.log));
        // The run wrote through fuse.root(), while the result is looked at through fuse.folder().
        EXPECT_EQ(names_once_fuse_settles(fuse.folder() / "Backup" / c.folder), c.left);
        EXPECT_FALSE(only_file(primary / c.folder).empty());
    }
}
#endif

namespace {

// The name of the one file in `folder` whose name ends in `extension`, listed as the program lists: its paths
// are longer than Windows' old limit of 260 characters.
std::string only_name(const fs::path& folder, std::string_view extension) {
    for (const auto& entry : platform::list_dir(folder).value_or(platform::DirListing{}))
        if (entry && entry->name.ends_with(extension)) return entry->name;
    return {};
}

}  // namespace

// A source of a name of any length and a destination folder of one get their records: the log takes as much of
// the source's name as the drive holds, the manifest as much of the folder's.
TEST(TransferLogs, NamesOfAnyLengthGetTheirRecords) {
    TempDir dir;
    // Both names are legal by themselves but leave too little room for the time stamp, number and
    // extension added around them, so the writer has to shorten them.
    const fs::path primary = dir / std::string(240, 'p');
    const std::string source(250, 's');
    transfer::TransferSummary summary;
    summary.destinations.resize(1);
    summary.rows = {row(primary, "A001/C0001.MP4", 0, {transfer::FileOutcome::Kind::Copied, {}}, 0x2a)};
    for (const settings::LogFormat format : {settings::LogFormat::Csv, settings::LogFormat::AscMhl}) {
        SCOPED_TRACE(static_cast<int>(format));
        // A local folder for each format, so the second round does not find the first round's log.
        const fs::path local = dir / ("logs" + std::to_string(static_cast<int>(format)));
        // No warning is acceptable here: shortening a name is not reported. Each one that does
        // appear fails the test with its own text.
        for (const TrailWarning& warning : write_transfer_logs(summary, {primary}, log_options(local, source, format)))
            ADD_FAILURE() << warning.text;
        const std::string record = format == settings::LogFormat::Csv ? only_name(primary / "Transfer logs", ".csv")
                                                                      : only_name(primary / "ascmhl", ".mhl");
        const std::string log = only_name(local, ".csv");
        for (const std::string& name : {record, log}) {
            ASSERT_FALSE(name.empty());
            // Finished names stay 32 below the longest name the platform allows, not just within
            // it.
            EXPECT_LE(name.size() + 32, platform::longest_name) << name;
        }
        // "2025-03-14_093005 " and ".csv" around the source's name, "0001_" and "_2025-03-14_083005Z.mhl"
        // around the folder's, each cut no more than the room needs.
        const std::size_t room = platform::longest_name - 32;
        EXPECT_TRUE(log.ends_with(" " + std::string(room - 22, 's') + ".csv")) << log;
        if (format == settings::LogFormat::AscMhl) {
            EXPECT_TRUE(record.starts_with("0001_" + std::string(room - 28, 'p') + "_")) << record;
        }
    }
}

TEST(TransferLogs, ALogOfTheSameNameKeepsTheEarlierOne) {
    TempDir dir;
    const fs::path primary = dir / "Primary";
    const auto first = row(primary, "a.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 1);
    const auto second = row(primary, "b.wav", 0, {transfer::FileOutcome::Kind::Copied, {}}, 2);
    const fs::path log = dir / "logs/2025-03-14_093005 card.csv";
    // The calls in a braced list are evaluated from left to right, so the three logs are written
    // in this order, and the numbers (2) and (3) depend on it. All of them ask for the same path.
    const auto written = {write_transfer_log_csv(log, {&first}, {primary}, false),
                          write_transfer_log_csv(log, {&second}, {primary}, false),
                          write_transfer_log_csv(log, {&first, &second}, {primary}, false)};
    std::vector<fs::path> paths;
    for (const auto& result : written) {
        // Each result holds the path really used, which may differ from the one asked for, or an
        // error text.
        ASSERT_TRUE(result) << result.error();
        paths.push_back(*result);
    }
    // The number goes before the extension, so a numbered log still ends in ".csv".
    EXPECT_EQ(paths, (std::vector<fs::path>{log, dir / "logs/2025-03-14_093005 card (2).csv",
                                            dir / "logs/2025-03-14_093005 card (3).csv"}));
    // Had a later call overwritten the first log, "b.wav" would be found in it.
    EXPECT_NE(read_file(paths[0]).find("a.wav"), std::string::npos);
    EXPECT_EQ(read_file(paths[0]).find("b.wav"), std::string::npos);
    EXPECT_NE(read_file(paths[1]).find("b.wav"), std::string::npos);
}

TEST(TransferLogs, PruningRemovesOnlyOldCsvFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        int age_days;
        bool kept;
    };
    // Age alone is not enough to remove a file: the extension has to be ".csv" in lower case, so
    // b.CSV stays. A file named just ".csv" stays too; in std::filesystem terms that is a name
    // without an extension.
    const Case cases[] = {
        {"a.csv", 100, false}, {"b.CSV", 100, true}, {"c.txt", 100, true}, {"d.csv", 10, true}, {".csv", 100, true}};
    for (const Case& c : cases) {
        // The content is written before the date is set, since writing would move the write time
        // back to now.
        write_file(dir / c.name, "x");
        make_old(dir / c.name, c.age_days);
    }
    fs::create_directory(dir / "old.csv");
    make_old(dir / "old.csv", 100);
    // The cutoff lies between the two ages used: a.csv at 100 days is older and goes, d.csv at 10
    // days is newer and stays.
    prune_transfer_logs(dir.path(), std::chrono::system_clock::now() - std::chrono::days(90));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir / c.name), c.kept);
    }
}
