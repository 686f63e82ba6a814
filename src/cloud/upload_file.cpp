/*
 * Converts the upload queue to and from JSON text and moves that text to and from disk. Reading
 * runs from restore_queue_file through parse_queue to read_job, which hands the job's own values
 * to read_field; the first problem found travels back as text and ends the whole read. Writing
 * runs from save_queue_file through serialize_jobs to a durable replace. parse_queue reports
 * records as they were written, while restore_queue_file puts the jobs on hold, clears their
 * errors and works out the next free ids. No state is kept between calls.
 */
#include "cloud/upload_file.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/json_tree.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "cloud/json_bytes.h"
#include "cloud/object_key.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"

namespace reelwarden::cloud {
namespace {

using nlohmann::json;
using Failure = std::unexpected<std::string>;

// The order is a file format: in a record stored as a list, element i is read as field_names[i].
// It matches the first keys serialize_jobs writes, and moving a name would give stored lists
// another meaning.
constexpr std::array<std::string_view, 14> field_names = {
    "id",        "account",   "path",  "key",   "size",        "mtime_ms",      "xxh64",
    "upload_id", "part_size", "parts", "error", "check_first", "keep_existing", "batch"};

std::string type_problem(std::string_view field) { return fmt::format("invalid value for `{}`", field); }

std::expected<std::uint64_t, std::string> read_unsigned(
    const json& value, std::string_view field, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) {
    // The type test comes first, so get never converts a negative or fractional number: -5 and 5.0
    // are both refused.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > limit) return Failure(type_problem(field));
    return value.get<std::uint64_t>();
}

std::expected<std::int64_t, std::string> read_signed(const json& value, std::string_view field) {
    // is_number_integer is true for unsigned values too, so they are left to the next test, which
    // refuses those above 9223372036854775807; converting such a value directly would turn it
    // negative.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    return Failure(type_problem(field));
}

std::expected<std::string, std::string> read_text(const json& value, std::string_view field) {
    if (!value.is_string()) return Failure(type_problem(field));
    return value.get<std::string>();
}

std::expected<std::optional<std::string>, std::string> read_optional_text(const json& value, std::string_view field) {
    // null is a successful read of "none", unlike a wrong type; an empty string counts as a set
    // value.
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return Failure(type_problem(field));
    return std::optional(value.get<std::string>());
}

std::expected<std::vector<std::string>, std::string> read_texts(const json& value, std::string_view field) {
    if (!value.is_array()) return Failure(type_problem(field));
    std::vector<std::string> texts;
    for (const json& item : value) {
        auto text = read_text(item, field);
        // One item that is not text refuses the whole list, so no shortened list is returned.
        if (!text) return Failure(text.error());
        texts.push_back(std::move(*text));
    }
    return texts;
}

std::expected<bool, std::string> read_flag(const json& value, std::string_view field) {
    if (!value.is_boolean()) return Failure(type_problem(field));
    return value.get<bool>();
}

std::expected<std::vector<UploadPart>, std::string> read_parts(const json& value) {
    if (!value.is_array()) return Failure(type_problem("parts"));
    std::vector<UploadPart> parts;
    for (const json& item : value) {
        // A part is the pair [number, etag] that serialize_jobs writes. The number is limited to
        // 32 bits before the cast below, so 4294967296 is refused instead of becoming 0.
        if (!item.is_array() || item.size() != 2) return Failure(type_problem("parts"));
        auto number = read_unsigned(item[0], "parts", std::numeric_limits<std::uint32_t>::max());
        auto etag = read_text(item[1], "parts");
        if (!number) return Failure(number.error());
        if (!etag) return Failure(etag.error());
        parts.push_back({static_cast<std::uint32_t>(*number), std::move(*etag)});
    }
    return parts;
}

template <class T>
std::expected<void, std::string> assign(T& field, std::expected<T, std::string> value) {
    // On an error the field keeps its value. T is deduced from both arguments, so a reader whose
    // type differs from the field's does not compile, rather than converting silently.
    if (!value) return Failure(value.error());
    field = std::move(*value);
    return {};
}

std::expected<void, std::string> read_field(Job& job, std::string_view name, const json& value) {
    if (name == "id") return assign(job.id, read_unsigned(value, name));
    if (name == "account") return assign(job.account, read_text(value, name));
    if (name == "path") {
        // Text as the files before the escaped form were written, escaped by "path_escaped" (read_job), or
        // the escaped form every kept file now writes.
        if (value.is_string()) {
            // Taken as it stands, possibly still percent-escaped: read_job undoes that once it has
            // seen the whole record.
            job.path = value.get<std::string>();
            return {};
        }
        // A value that is neither text nor an object ends in the same error as an object
        // path_of_json cannot decode.
        const auto path = value.is_object() ? path_of_json(value) : std::nullopt;
        if (!path) return Failure(type_problem(name));
        job.path = *path;
        return {};
    }
    if (name == "key") return assign(job.key, read_text(value, name));
    if (name == "size") return assign(job.size, read_unsigned(value, name));
    if (name == "mtime_ms") return assign(job.mtime_ms, read_signed(value, name));
    if (name == "xxh64") return assign(job.xxh64, read_optional_text(value, name));
    if (name == "upload_id") return assign(job.upload_id, read_optional_text(value, name));
    if (name == "part_size") return assign(job.part_size, read_unsigned(value, name));
    if (name == "parts") return assign(job.parts, read_parts(value));
    if (name == "error") return assign(job.error, read_optional_text(value, name));
    if (name == "check_first") return assign(job.check_first, read_flag(value, name));
    if (name == "keep_existing") return assign(job.keep_existing, read_flag(value, name));
    if (name == "batch") return assign(job.batch, read_unsigned(value, name));
    // From here on the names are not in field_names, so only records stored as objects can carry
    // them.
    if (name == "completed") return assign(job.completed, read_flag(value, name));
    if (name == "sent") return assign(job.sent, read_flag(value, name));
    if (name == "sent_at_ms") return assign(job.sent_at_ms, read_signed(value, name));
    if (name == "replaces") return assign(job.replaces, read_texts(value, name));
    if (name == "copy_path") return assign(job.copy_path, read_text(value, name));
    if (name == "note") return assign(job.note, read_text(value, name));
    return {};  // a field of another version: skipped
}

// A job, or with "abort" true a pending abort.
struct ReadRecord {
    // Filled for a plain job as well; parse_queue then keeps only its job and drops cancelled,
    // unsettled and lost.
    StoredAbort stored;
    bool abort = false;
};

// Accepts an object or the positional list. No key is required: whatever a record leaves out keeps
// its default from Job or StoredAbort.
std::expected<ReadRecord, std::string> read_job(const json& item) {
    ReadRecord record;
    Job& job = record.stored.job;
    if (item.is_object()) {
        // Only noted in the loop and applied after it, so the result does not depend on whether
        // "path" or "path_escaped" is met first.
        bool path_escaped = false;
        for (const auto& [name, value] : item.items()) {
            if (name == "abort") {
                if (auto read = assign(record.abort, read_flag(value, name)); !read) return Failure(read.error());
            } else if (name == "cancelled") {
                if (auto read = assign(record.stored.cancelled, read_flag(value, name)); !read)
                    return Failure(read.error());
            } else if (name == "unsettled") {
                if (auto read = assign(record.stored.unsettled, read_flag(value, name)); !read)
                    return Failure(read.error());
            } else if (name == "lost") {
                if (auto read = assign(record.stored.lost, read_flag(value, name)); !read) return Failure(read.error());
            } else if (name == "path_escaped") {  // the form of earlier files
                if (auto read = assign(path_escaped, read_flag(value, name)); !read) return Failure(read.error());
            } else if (auto read = read_field(job, name, value); !read) {
                return Failure(read.error());
            }
        }
        if (path_escaped) {
            const auto bytes = percent_unescaped_name(base::utf8_path(job.path));
            // An escape that cannot be undone refuses the record, so the job never points at a
            // file under its escaped name.
            if (!bytes) return Failure(type_problem("path"));
            job.path = base::path_from_utf8(*bytes);
        }
        return record;
    }
    // The size test keeps field_names[i] in range; a longer list falls through to the error below.
    // A shorter one fills the leading fields only: [7, "a"] sets id 7 and account "a". This form
    // has no place for "abort", so it always yields a job.
    if (item.is_array() && item.size() <= field_names.size()) {
        for (std::size_t i = 0; i < item.size(); ++i)
            if (auto read = read_field(job, field_names[i], item[i]); !read) return Failure(read.error());
        return record;
    }
    return Failure("a job is neither an object nor a list of its fields");
}

// An unset text is written as null, not left out, and read_optional_text turns it back into an
// empty optional.
json optional_text(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

std::expected<std::string, std::string> read_queue_file(const std::filesystem::path& file) {
    auto bytes = platform::read_whole_file(file);
    // Errors arrive as errno values; a folder in the file's place gets its own wording.
    if (!bytes) return Failure(bytes.error() == EISDIR ? "it is a folder" : platform::read_failure_text(bytes.error()));
    return std::move(*bytes);
}

}  // namespace

std::expected<std::string, std::string> serialize_jobs(const std::vector<Job>& jobs,
                                                       const std::vector<StoredAbort>& aborts) {
    // ordered_json keeps keys in the order they are added, where plain json would sort them by
    // name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto add = [&](const Job& job, const StoredAbort* abort) -> std::expected<void, std::string> {
        // A name that is not UTF-8 cannot be JSON text: it is stored in the escaped form of every kept file.
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        // A braced pair that starts with a number becomes a JSON array such as [1, "etag"], the
        // shape read_parts demands.
        for (const UploadPart& part : job.parts) parts.push_back({part.number, part.etag});
        nlohmann::ordered_json record = {{"id", job.id},
                                         {"account", job.account},
                                         {"path", path_json(job.path)},
                                         {"key", job.key},
                                         {"size", job.size},
                                         {"mtime_ms", job.mtime_ms},
                                         {"xxh64", optional_text(job.xxh64)},
                                         {"upload_id", optional_text(job.upload_id)},
                                         {"part_size", job.part_size},
                                         {"parts", parts},
                                         {"error", optional_text(job.error)},
                                         {"check_first", job.check_first},
                                         {"keep_existing", job.keep_existing},
                                         {"batch", job.batch}};
        // The remaining keys are written only when they differ from the default, which a missing
        // key reads back as. A new Job field needs a line here and one in read_field, or it is
        // lost at the next start.
        if (job.completed) record["completed"] = true;
        if (job.sent) record["sent"] = true;
        if (job.sent_at_ms != 0) record["sent_at_ms"] = job.sent_at_ms;
        if (!job.replaces.empty()) record["replaces"] = job.replaces;
        if (!job.copy_path.empty()) record["copy_path"] = job.copy_path;
        if (!job.note.empty()) record["note"] = job.note;
        if (abort && abort->cancelled) record["cancelled"] = true;
        if (abort && abort->unsettled) record["unsettled"] = true;
        if (abort && abort->lost) record["lost"] = true;
        // This key alone makes read_job's record a pending abort; without it the entry would come
        // back as a job and be uploaded.
        if (abort) record["abort"] = true;
        list.push_back(std::move(record));
        return {};
    };
    for (const Job& job : jobs)
        if (auto added = add(job, nullptr); !added) return Failure(added.error());
    for (const StoredAbort& abort : aborts)
        if (auto added = add(abort.job, &abort); !added) return Failure(added.error());
    try {
        // dump throws type_error when a string, such as a key or an error message, is not valid
        // UTF-8. The exception stops here and becomes a failure of the whole list.
        return list.dump(2);
    } catch (const nlohmann::json::type_error&) {
        return Failure("a text contains invalid UTF-8 characters");
    }
}

std::expected<QueueRecords, std::string> parse_queue(std::string_view text) {
    // Every object of the file is a record (a job, or a field of another version's).
    const auto tree = base::json_tree::records_tree(text);
    // Reading is all or nothing: one bad record refuses the file, so the caller never goes on with
    // part of a queue. An empty list is valid and gives no records.
    if (!tree) return Failure(tree.error());
    const json& root = *tree;
    if (!root.is_array()) return Failure("the file is not a list of jobs");
    QueueRecords records;
    for (const json& item : root) {
        auto record = read_job(item);
        if (!record) return Failure(record.error());
        // Jobs and aborts may be mixed in the text; each list keeps the order of its own records.
        if (record->abort)
            records.aborts.push_back(std::move(record->stored));
        else
            records.jobs.push_back(std::move(record->stored.job));
    }
    return records;
}

std::expected<std::vector<Job>, std::string> parse_jobs(std::string_view text) {
    // The aborts are still read and checked before being dropped, so a malformed one fails this
    // call too.
    auto records = parse_queue(text);
    if (!records) return Failure(records.error());
    return std::move(records->jobs);
}

RestoredQueue restore_queue_file(const std::filesystem::path& file) {
    RestoredQueue restored;
    // With nothing there, the defaults stand: ids and batches start at 1 and saving is allowed.
    if (!platform::file_info(file)) return restored;

    const auto text = read_queue_file(file);
    // A failed read is put in the form of a failed parse, so both take the one path below.
    auto records = text ? parse_queue(*text) : std::expected<QueueRecords, std::string>(std::unexpect, text.error());
    if (!records) {
        // The text is passed along when the file could be read but not parsed, and nullopt when
        // there are no bytes to pass.
        restored.set_aside = set_aside_unreadable(file, "upload queue", records.error(),
                                                  text ? std::optional<std::string_view>(*text) : std::nullopt);
        // When this is false, the UploadQueue constructor drops the file's path and its saves
        // return at once.
        restored.may_save = restored.set_aside->kept_as.has_value();
        return restored;
    }
    for (Job& job : records->jobs) {
        // A job with an error or on hold is passed over by wait_for_job. Clearing the error leaves
        // only the hold, which UploadQueue::resume lifts.
        job.error.reset();
        job.held = true;
        // One past the highest id seen: jobs 3 and 8 raise it from 1 to 4 and then 9, and an abort
        // with id 11 makes it 12. The queue raises next_batch further when kept outcomes have
        // higher batches.
        restored.next_id = std::max(restored.next_id, job.id + 1);
        restored.next_batch = std::max(restored.next_batch, job.batch + 1);
    }
    // A cancelled job's id stays its abort's, which the panel dismisses by it.
    for (const StoredAbort& abort : records->aborts) restored.next_id = std::max(restored.next_id, abort.job.id + 1);
    // Moved last, because the loops above still read both lists.
    restored.jobs = std::move(records->jobs);
    restored.aborts = std::move(records->aborts);
    return restored;
}

void save_queue_file(const std::filesystem::path& file, const std::vector<Job>& jobs,
                     const std::vector<StoredAbort>& aborts) {
    // Called on the spot, so that a failure at any step ends in the one warning below. Nothing is
    // returned: the queue in memory goes on and its next save writes the full lists again. Calls
    // are not coordinated here; UploadQueue makes them with jobs_lock_ held.
    const auto saved = [&]() -> std::expected<void, std::string> {
        // A bare file name has no parent folder to create.
        if (file.has_parent_path())
            if (auto created = platform::create_folders(file.parent_path()); !created)
                return Failure(created.error().text);
        // The full text exists before the file is touched, so a list that cannot be serialized
        // leaves the last saved file in place.
        auto text = serialize_jobs(jobs, aborts);
        if (!text) return Failure(text.error());
        return platform::replace_file_durably(file, *text);
    }();
    if (!saved)
        base::logging::get("reelwarden::cloud::upload")
            ->warn("cannot save the upload queue to {}: {}", base::text::to_display(file.string()), saved.error());
}

}  // namespace reelwarden::cloud
