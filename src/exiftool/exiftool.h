#pragma once
// The ExifTool bridge: three long-running "-stay_open" ExifTool processes shared by the whole program,
// the tag reads and writes made through them, and the set-once cell through which everyone reaches them.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace reelwarden::exiftool {

class Worker;

// How ExifTool is started: a full path, or a bare file name looked up on the search path.
struct ExifToolProgram {
    std::filesystem::path path;
    bool operator==(const ExifToolProgram&) const = default;
};

struct ExifToolError {
    enum class Kind { NotFound, Spawn, Timeout, Exited, Failed, UnexpectedOutput };
    Kind kind = Kind::Failed;
    std::string text;                          // Spawn: the system's message; Failed, UnexpectedOutput: the detail
    std::vector<std::filesystem::path> tried;  // NotFound: every candidate, in the order tested
    std::int64_t seconds = 0;                  // Timeout: the limit that passed

    static ExifToolError not_found(std::vector<std::filesystem::path> tried);
    static ExifToolError spawn(std::string system_message);
    static ExifToolError timeout(std::int64_t seconds);
    static ExifToolError exited();
    static ExifToolError failed(std::string text);
    static ExifToolError unexpected_output(std::string text);
    bool operator==(const ExifToolError&) const = default;
};

// The message shown to people and written to the log.
std::string describe(const ExifToolError& error);

// One command's replies: the lines before the marker on standard output and on standard error, each with LF.
struct ExifToolReply {
    std::string output;
    std::string errors;
    bool operator==(const ExifToolReply&) const = default;
};

// One ExifTool assignment: a tag with its group ("XMP-dc:Creator") and its new value; an empty value
// removes the tag.
struct TagWrite {
    std::string tag;
    std::string value;
    bool operator==(const TagWrite&) const = default;
};

// Appended to a language-alternative tag ("XMP-dc:Description-x-default"), an assignment changes only the
// default language and keeps the others; a read names that value by the plain tag.
inline constexpr std::string_view default_language_suffix = "-x-default";

// What ExifTool prints for one file with "-json -n": tag name (without group) to value.
using TagObject = nlohmann::json;

inline constexpr std::chrono::seconds exiftool_command_limit{30};
inline constexpr std::size_t exiftool_worker_count = 3;
inline constexpr std::size_t exiftool_read_batch = 200;

class ExifToolPool {
public:
    // Finds ExifTool, starts the workers and asks for the version.
    static std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> start();
    // The same with a known program and command limit (tests use a short one).
    static std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> start(
        const ExifToolProgram& program, std::chrono::seconds command_limit = exiftool_command_limit);

    ExifToolPool(const ExifToolPool&) = delete;
    ExifToolPool& operator=(const ExifToolPool&) = delete;
    // Stops every worker (see shutdown).
    ~ExifToolPool();

    const ExifToolProgram& program() const { return program_; }

    // Runs one command on a free worker and waits for both replies, up to the command limit. Any thread.
    // A worker that times out or dies is killed and replaced by the next command that lands on its slot.
    std::expected<ExifToolReply, ExifToolError> execute(const std::vector<std::string>& arguments);

    // ExifTool's "-ver", trimmed; asked anew on every call.
    std::expected<std::string, ExifToolError> version();
    // The version the start asked for; no command, so any thread may read it without waiting.
    const std::string& started_version() const { return started_version_; }

    // One entry per file, in request order: the file's tag object, or none when ExifTool gave nothing for
    // it. An empty tag list asks for every tag. Values are numeric ("-n"). A file whose name holds a line
    // break (or, on Windows, one UTF-8 cannot hold) cannot be sent and gets none, with a warning; the other
    // files are read. So does a file ExifTool stops answering on, or dies on (a damaged sidecar nested
    // beyond reason): its batch is read again without it.
    std::expected<std::vector<std::optional<TagObject>>, ExifToolError> read_tags(
        std::span<const std::filesystem::path> files, std::span<const std::string> tags);

    // The bytes of the first of `tags` (binary tags such as "PreviewImage") that the file holds, as ExifTool
    // gives them with "-b"; none when it holds none of them.
    std::expected<std::optional<std::string>, ExifToolError> read_binary_tag(const std::filesystem::path& file,
                                                                             std::span<const std::string> tags);

    // Writes the assignments into one file (created when missing), checking ExifTool's confirmation.
    // With `only_empty`, tags that already hold a value in an existing file are left alone.
    std::expected<void, ExifToolError> write_tags(const std::filesystem::path& file,
                                                  std::span<const TagWrite> assignments, bool only_empty);

    // Asks each worker to leave, waiting for a command still running on it; kills one that is still
    // there 2 seconds later. Runs once; later commands start new workers.
    void shutdown();

    // For tests: the number of the last command written (0 before the first).
    std::uint64_t last_command_number() const { return next_command_.load() - 1; }

private:
    struct Slot {
        std::mutex lock;
        std::unique_ptr<exiftool::Worker> worker;  // empty after a reset until a command starts a new one
    };

    // A command that failed, with the lines ExifTool had written on standard error by then: a read's
    // progress names the file it was at.
    struct FailedCommand {
        ExifToolError error;
        std::string errors;
    };

    ExifToolPool(ExifToolProgram program, std::chrono::seconds command_limit,
                 std::vector<std::unique_ptr<exiftool::Worker>> workers);
    std::expected<ExifToolReply, FailedCommand> run_command(const std::vector<std::string>& arguments);
    std::expected<ExifToolReply, FailedCommand> run_on(Slot& slot, const std::vector<std::string>& arguments);

    const ExifToolProgram program_;
    const std::chrono::seconds command_limit_;
    std::string started_version_;  // set once by start, before the pool is handed out
    std::array<Slot, exiftool_worker_count> slots_;
    std::atomic<std::uint64_t> next_worker_{0};
    std::atomic<std::uint64_t> next_command_{1};
};

// ExifTool's "-json" reply to a read, one entry per name sent as ExifTool spells it in SourceFile: the
// first object of that exact text for the first file sent under it, none for a name not sent or not
// answered; an error when the reply is no JSON list of objects.
std::expected<std::vector<std::optional<TagObject>>, ExifToolError> tag_objects_of_reply(
    std::string_view output, std::span<const std::optional<std::string>> sent);

// The assignments whose tag is still empty in `current` (absent, null, blank text or empty list), in order;
// a default-language assignment looks at the tag's default language.
std::vector<TagWrite> unfilled_assignments(std::span<const TagWrite> assignments, const TagObject& current);

// The shared, set-once holder of the pool. Empty while ExifTool starts, and for the whole run when it
// could not be started. Any thread; nothing here waits for the start.
class ExifToolCell {
public:
    std::shared_ptr<ExifToolPool> get() const;
    // Stores the pool and ends the start; false (and the pool is not kept) when a pool is already stored.
    bool set(std::shared_ptr<ExifToolPool> pool);
    // Ends the start without a pool.
    void mark_unavailable();
    // True until the start has ended with or without a pool.
    bool starting() const;
    // Waits until the start has ended; the pool, or none when it could not be started.
    std::shared_ptr<ExifToolPool> wait() const;
    // Waits up to `limit`; false when the start is still going on.
    bool wait_for(std::chrono::milliseconds limit) const;
    // Ends the run's use of ExifTool: takes the pool out, and a pool set later is released at once.
    std::shared_ptr<ExifToolPool> close();

private:
    mutable std::mutex lock_;
    mutable std::condition_variable started_;
    std::shared_ptr<ExifToolPool> pool_;
    bool starting_ = true;
    bool closed_ = false;
};

// Candidates in the order they are tried: the "exiftool" folder beside the program, then the search path;
// the program is "exiftool" there, "exiftool.exe" on Windows. Nothing of the machine the program was built
// on is looked at.
std::vector<ExifToolProgram> exiftool_candidates(const std::optional<std::filesystem::path>& executable);
// The first candidate that passes: a path naming an existing file, or a bare name whose "-ver" exits 0.
std::expected<ExifToolProgram, ExifToolError> locate_exiftool(std::span<const ExifToolProgram> candidates);
// The file the program runs: its path, or a bare name where the search path finds it (the name itself when
// the search path no longer holds it). What About and Preferences show as ExifTool's place.
std::filesystem::path program_file(const ExifToolProgram& program);

// The text of the main window's metadata banner when ExifTool could not be started.
std::string exiftool_unavailable_notice(const ExifToolError& error);

// Receives the banner text on the start thread; the caller hands it to its UI thread.
using ExifToolNotice = std::function<void(std::string)>;

// What the start thread does with the outcome of the start: store the pool, or log and show the notice.
void settle_exiftool_start(ExifToolCell& cell, std::expected<std::shared_ptr<ExifToolPool>, ExifToolError> started,
                           const ExifToolNotice& show_notice);
// The body of the start thread.
void exiftool_start_thread_main(std::shared_ptr<ExifToolCell> cell, ExifToolNotice show_notice);

// How long the end of a run waits for a start still going on.
inline constexpr std::chrono::milliseconds exiftool_start_exit_wait{3000};

// The thread that starts the pool into a cell; made by main and released at its end. Releasing it
// waits up to `exiftool_start_exit_wait` for the start, then stops every worker of the pool, whoever
// else still holds it. A start still going on after that is left behind: its workers end with the
// process, as every child process does.
class ExifToolStartThread {
public:
    ExifToolStartThread(std::shared_ptr<ExifToolCell> cell, ExifToolNotice show_notice);
    ExifToolStartThread(const ExifToolStartThread&) = delete;
    ExifToolStartThread& operator=(const ExifToolStartThread&) = delete;
    ~ExifToolStartThread();

private:
    std::shared_ptr<ExifToolCell> cell_;
    std::thread thread_;
};

}  // namespace reelwarden::exiftool
