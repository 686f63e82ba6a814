// ingest_run: one ingest as the program runs it, from the command line, for benchmarks and end-to-end
// tests. Prepares and runs the program's own ingest (card layouts, skip rules, clock check, time shifts,
// names and the room check) with the default settings or a settings.json, set up from them by the Ingest
// window's own rule (the colour profile embedded in JPEG copies, the metadata template written into their
// sidecars), with the capture dates read and the sidecars written through ExifTool as the program does
// (unless --exiftool off, or when it cannot be started: the summary's "capture_times" then says "not
// read"); runs without a config folder, so without local transfer logs. Prints progress to standard error
// and, as its last line, a JSON summary (with the time spent preparing beside the time of the transfer, the
// bytes of the plan's path texts, and what stays on the source: its files no copy takes, those it could not
// give (each also counted as failed on every destination), its folders that could not be read); every name
// it prints is in its escaped form, as where the program shows names. Each
// destination's state is the one the transfer window shows; exit 0 when every destination ends Verified or
// Done and the source gave every file and folder, 1 otherwise (also when the ingest cannot start), 2 on bad
// arguments; --help prints the usage and exits 0.
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/count_text.h"
#include "base/escaped_name.h"
#include "base/format_bytes.h"
#include "base/left_on_card.h"
#include "base/utf8_path.h"
#include "exiftool/exiftool.h"
#include "ingest/ingest_setup.h"
#include "ingest/prepare_ingest.h"
#include "ingest/run_ingest.h"
#include "ingest_run_cloud_options.h"
#include "plan/free_space.h"
#include "plan/plan.h"
#include "platform/path_as_held.h"
#include "platform/program_arguments.h"
#include "settings/import.h"
#include "settings/settings.h"
#include "transfer/end_state.h"
#include "transfer/transfer_events.h"

namespace reelwarden {
namespace {

constexpr std::string_view usage =
    "usage: ingest_run [--help] --source DIR --dest DIR [--dest DIR] [--settings FILE] "
    "[--verification transfer|source|source-and-destination] [--log csv|ascmhl|none] [--exiftool on|off]";

struct Arguments {
    std::filesystem::path source;
    std::vector<std::filesystem::path> destinations;
    settings::Settings settings;                         // the defaults, or those of a settings.json
    std::optional<std::filesystem::path> settings_file;  // that settings.json, beside which the local log goes
    std::optional<settings::Verification> verification;  // none: the settings'
    std::optional<settings::LogFormat> log_format;       // none: no logs on the destinations
    bool exiftool = true;                                // the capture dates read through it
    CloudOptions cloud;
    bool help = false;  // --help: the usage, and nothing else
};

// A settings.json as the program writes it (the ingest options, templates with their skip rules, names),
// read as Preferences imports one: a file given by hand is never reset to the defaults, and one larger than
// any settings file is refused unread.
std::expected<settings::Settings, std::string> read_settings(const std::filesystem::path& file) {
    auto read = settings::import_settings(file);
    if (!read)
        return std::unexpected(fmt::format("{}: {}", base::escaped_path(file), settings::describe(read.error())));
    return std::move(*read);
}

std::optional<settings::Verification> verification_named(std::string_view name) {
    if (name == "transfer") return settings::Verification::Transfer;
    if (name == "source") return settings::Verification::Source;
    if (name == "source-and-destination") return settings::Verification::SourceAndDestination;
    return std::nullopt;
}

std::expected<Arguments, std::string> parse_arguments(const std::vector<std::string>& words) {
    Arguments arguments;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view option = words[i];
        if (option == "--help" || option == "-h") {
            arguments.help = true;
            return arguments;
        }
        if (i + 1 >= words.size()) return std::unexpected(fmt::format("{} needs a value", option));
        const std::string_view value = words[++i];
        if (option == "--source") {
            if (!arguments.source.empty()) return std::unexpected("only one --source is taken");
            arguments.source = base::path_from_utf8(value);
        } else if (option == "--dest") {
            if (arguments.destinations.size() == 2)
                return std::unexpected("at most two --dest: a primary and a backup");
            arguments.destinations.push_back(base::path_from_utf8(value));
        } else if (option == "--settings") {
            auto read = read_settings(base::path_from_utf8(value));
            if (!read) return std::unexpected(std::move(read.error()));
            arguments.settings = std::move(*read);
            arguments.settings_file = base::path_from_utf8(value);
        } else if (option == "--verification") {
            const auto verification = verification_named(value);
            if (!verification) return std::unexpected(fmt::format("unknown verification \"{}\"", value));
            arguments.verification = *verification;
        } else if (option == "--log") {
            if (value == "ascmhl")
                arguments.log_format = settings::LogFormat::AscMhl;
            else if (value == "csv")
                arguments.log_format = settings::LogFormat::Csv;
            else if (value == "none")
                arguments.log_format = std::nullopt;
            else
                return std::unexpected(fmt::format("unknown log format \"{}\"", value));
        } else if (option == "--exiftool") {
            if (value != "on" && value != "off") return std::unexpected(std::string("--exiftool is on or off"));
            arguments.exiftool = value == "on";
        } else if (auto cloud = take_cloud_option(arguments.cloud, option, value); !cloud) {
            return std::unexpected(cloud.error());
        } else if (!*cloud) {
            return std::unexpected(fmt::format("unknown option {}", option));
        }
    }
    if (auto cloud = finish_cloud_options(arguments.cloud); !cloud) return std::unexpected(cloud.error());
    if (arguments.source.empty()) return std::unexpected("--source is missing");
    if (arguments.destinations.empty()) return std::unexpected("--dest is missing");
    return arguments;
}

// The program's ingest of the source to the destinations, with the arguments' settings, verification and
// logs. The destinations' devices are recorded now, as the Ingest window records them when
// their folders are chosen. The folders are named as the drive holds them, however they were typed, as a
// folder chosen in the window is.
ingest::IngestChoice ingest_choice(const Arguments& arguments) {
    const std::filesystem::path source = platform::path_as_held(arguments.source);
    ingest::IngestChoice choice{.source_root = source,
                                .source_name = base::escaped_path(source.filename()),
                                .source_kind = transfer::SourceKind::Folder,
                                .options = arguments.settings.ingest};
    if (arguments.verification) choice.options.verification = *arguments.verification;
    std::vector<ingest::DiskDestination> destinations;
    for (const auto& typed : arguments.destinations) {
        const std::filesystem::path folder = platform::path_as_held(typed);
        destinations.push_back({folder, base::escaped_path(folder), plan::destination_device(folder)});
    }
    choice.primary = destinations[0];
    if (destinations.size() > 1) choice.backup = destinations[1];
    return choice;
}

// The Ingest window's set-up from the settings, with the logs on the destinations that the arguments ask for;
// as the program's, a settings.json given has the local transfer log written in "logs" beside it.
ingest::IngestSetup ingest_setup(const Arguments& arguments, std::shared_ptr<exiftool::ExifToolPool> pool) {
    ingest::IngestSetup setup = ingest::setup_from_settings(arguments.settings, std::nullopt, std::move(pool));
    if (arguments.settings_file && arguments.settings_file->has_parent_path())
        setup.log_folder = arguments.settings_file->parent_path() / "logs";
    setup.transfers.include_logs = arguments.log_format.has_value();
    if (arguments.log_format) setup.transfers.log_format = *arguments.log_format;
    return setup;
}

// The bytes of text of the plan's paths: each source once, and its copy and sidecar on each destination. A
// benchmark sets them apart from what the program holds per file beside them.
std::uint64_t path_bytes(const plan::TransferPlan& plan) {
    std::uint64_t bytes = 0;
    for (const auto& list : plan.destination_lists())
        for (const plan::PlannedFile& entry : list)
            bytes += entry.dest_path.native().size() + entry.sidecar_path.native().size();
    for (const plan::PlannedFile& entry : plan.primary) bytes += entry.source->path.native().size();
    return bytes;
}

// The ASC MHL history's check of copies already there on a destination (0 the primary), a line per copy.
void print_history_check(const transfer::event::HistoryCheck& check) {
    const std::string_view where = check.destination == 0 ? "primary" : "backup";
    if (check.name.empty())
        fmt::print(stderr, "checked {} of {} copies already there on the {}, {} of {}\n", check.checked, check.copies,
                   where, base::format_bytes(check.bytes_done), base::format_bytes(check.bytes));
    else
        fmt::print(stderr, "checking copy {} of {} already there on the {}: {}, {} of {}\n", check.checked + 1,
                   check.copies, where, check.name, base::format_bytes(check.bytes_done),
                   base::format_bytes(check.bytes));
}

// Follows the run's events on this thread and tells standard error what happens, until the run has returned.
void print_progress(base::Receiver<transfer::TransferEvent>& events, std::stop_token run_returned) {
    std::uint64_t total = 0;
    auto last_line = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable_any woken;
    for (;;) {
        // Woken every 50 ms rather than by each event, so following a run of many small files costs the run
        // no thread switch per file; and at once when the run has returned, so that its end is not delayed.
        {
            std::unique_lock lock(mutex);
            woken.wait_for(lock, run_returned, std::chrono::milliseconds(50), [] { return false; });
        }
        while (auto event = events.try_recv()) {
            if (const auto* start = std::get_if<transfer::event::Start>(&*event)) {
                total = start->bytes;
                fmt::print(stderr, "copying {}, {}\n", base::files_count_text(start->files),
                           base::format_bytes(start->bytes));
            } else if (const auto* started = std::get_if<transfer::event::FileStarted>(&*event);
                       started && started->awaits_another_ingest) {
                fmt::print(stderr, "{} waits for another ingest's copy of that name\n", started->name);
            } else if (const auto* progress = std::get_if<transfer::event::Progress>(&*event)) {
                const auto now = std::chrono::steady_clock::now();
                if (now - last_line < std::chrono::seconds(1)) continue;
                last_line = now;
                fmt::print(stderr, "{} of {}\n", base::format_bytes(progress->bytes_done), base::format_bytes(total));
            } else if (const auto* report = std::get_if<transfer::event::Report>(&*event)) {
                fmt::print(stderr, "{} {}: {}\n", transfer::severity_word(report->entry.severity), report->entry.file,
                           report->entry.message);
            } else if (const auto* check = std::get_if<transfer::event::HistoryCheck>(&*event)) {
                print_history_check(*check);
            } else if (std::holds_alternative<transfer::event::Finished>(*event)) {
                return;
            }
        }
        if (events.closed()) return;
    }
}

int run(int argc, char** argv) {
    const auto arguments = parse_arguments(platform::program_arguments(argc, argv));
    if (!arguments) {
        fmt::print(stderr, "ingest_run: {}\n{}{}\n{}", arguments.error(), usage, cloud_usage, cloud_usage_notes);
        return 2;
    }
    if (arguments->help) {
        fmt::print("{}{}\n{}", usage, cloud_usage, cloud_usage_notes);
        return 0;
    }
    const auto preparing = std::chrono::steady_clock::now();
    std::shared_ptr<exiftool::ExifToolPool> pool;
    if (arguments->exiftool) {
        auto started = exiftool::ExifToolPool::start();
        if (started)
            pool = std::move(*started);
        else
            fmt::print(stderr, "ingest_run: capture times not read: {}\n", exiftool::describe(started.error()));
    }
    const bool capture_times_read = pool != nullptr;
    auto prepared = ingest::prepare_ingest(ingest_choice(*arguments), ingest_setup(*arguments, pool));
    const std::chrono::duration<double> plan_seconds = std::chrono::steady_clock::now() - preparing;
    if (!prepared) {
        fmt::print(stderr, "ingest_run: {}\n", prepared.error());
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    auto [sender, events] = base::make_channel<transfer::TransferEvent>();
    std::jthread printer([&events](std::stop_token run_returned) { print_progress(events, run_returned); });
    const auto run = ingest::run_ingest(std::move(prepared->request), std::move(prepared->metadata_template), pool,
                                        std::make_shared<const std::atomic<bool>>(false), std::move(sender));
    const transfer::TransferSummary& summary = *run.summary;
    const plan::TransferPlan& plan = run.request.plan;
    printer.request_stop();
    printer.join();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    pool.reset();  // its workers stop with it, the copies' sidecars written

    // What the run had to copy: the files that some destination still lacked.
    std::uint64_t needed = 0;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < plan.primary.size(); ++i) {
        if (!plan.needs_copy(i)) continue;
        ++needed;
        bytes += plan.primary[i].source->size;
    }
    nlohmann::ordered_json result{{"files", needed},
                                  {"bytes", bytes},
                                  {"seconds", seconds.count()},
                                  {"plan_seconds", plan_seconds.count()},
                                  {"path_bytes", path_bytes(plan)},
                                  {"capture_times", capture_times_read ? "read" : "not read"}};
    // The transfer window's end state of each destination: anything but Verified or Done, a file or a folder
    // the source could not give, or a record the settings ask for that was not written, is no clean run.
    bool all_clean = summary.source_failures.empty() && summary.unread_folders.empty() &&
                     summary.missing_records.empty();
    auto& destinations = result["destinations"] = nlohmann::ordered_json::array();
    for (std::size_t d = 0; d < summary.destinations.size(); ++d) {
        const auto& destination = summary.destinations[d];
        const transfer::EndState state = transfer::destination_end_state(summary, d);
        all_clean = all_clean && transfer::ended_clean(state);
        destinations.push_back({{"root", base::escaped_path(plan.destinations[d])},
                                {"state", transfer::end_state_word(state)},
                                {"copied", destination.copied},
                                {"failed", transfer::failed_files(summary, d)}});
    }
    // What stays on the source, below its root: no copy takes it, although no option left it out.
    const base::LeftOnCard& left = run.request.left_on_card;
    const auto below = [&](const std::filesystem::path& path) {
        return base::escaped_name(base::path_below(path, run.request.source_root));
    };
    auto& left_on_card = result["left_on_card"] = nlohmann::ordered_json::array();
    for (const auto* files : {&left.outside_layout, &left.without_kind, &left.leading_out})
        for (const auto& file : *files) left_on_card.push_back(below(file));
    for (const transfer::FileProblem& unread_file : summary.source_failures)
        left_on_card.push_back(below(unread_file.path));
    auto& unread = result["unread_folders"] = nlohmann::ordered_json::array();
    for (const auto& folder : left.unread)
        unread.push_back(base::escaped_name(base::unread_place(folder, run.request.source_root)));
    if (!summary.destinations.empty() && transfer::ended_clean(transfer::destination_end_state(summary, 0)))
        all_clean = back_up_if_asked(arguments->cloud, summary, plan.destinations[0], result) && all_clean;
    // JSON holds UTF-8 alone. Every name above is escaped; a text from elsewhere that is not UTF-8 (a bucket's
    // message) still prints, its odd bytes replaced, rather than ending the driver after the copies were made.
    fmt::print("{}\n", result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return all_clean ? 0 : 1;
}

}  // namespace
}  // namespace reelwarden

int main(int argc, char** argv) { return reelwarden::run(argc, argv); }
