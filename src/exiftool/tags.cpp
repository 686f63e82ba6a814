#include "exiftool/exiftool.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <nlohmann/json.hpp>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "base/xml_escape.h"
#include "exiftool/tag_values.h"
#include "platform/file_io.h"

namespace reelwarden::exiftool {
namespace {

std::shared_ptr<spdlog::logger> log() { return base::logging::get("reelwarden::exiftool"); }

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// ExifTool reads a leading "-" as an option, drops a line that starts with "#" as a comment and strips
// white space at the start of a line, so such a relative name is sent as "./name". The protocol is one
// argument per line, so a name with a line break cannot be sent, nor one UTF-8 cannot hold (a lone
// surrogate in a Windows name): the reason then.
std::expected<std::string, std::string> argument_form(const std::filesystem::path& file) {
    const std::optional<std::string> path = base::exact_utf8_path(file);
    if (!path) return std::unexpected("its name cannot be written in UTF-8");
    if (has_line_break(*path)) return std::unexpected("its name holds a line break");
    const bool needs_prefix = !path->empty() &&
                              std::string_view("-# \t\f\v").find(path->front()) != std::string_view::npos;
    return needs_prefix ? "./" + *path : *path;
}

// A name as ExifTool writes the one it was sent into its answer's SourceFile: JSON text must be UTF-8, so
// each byte that is not part of UTF-8 becomes "?"; on Windows it also turns backslashes into slashes.
std::string exiftool_spelling(std::string_view argument) {
    std::string spelled = base::text::replace_invalid_utf8(argument, "?");
    if constexpr (std::filesystem::path::preferred_separator == '\\') std::ranges::replace(spelled, '\\', '/');
    return spelled;
}

// One argument per line: a line feed travels as its reference, and a carriage return is dropped, so that
// every line break is stored in ExifTool's own form, a line feed.
std::string escape_for_e_option(std::string_view value) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = value.find('\n', start);
        std::string line(value.substr(start, end - start));
        std::erase(line, '\r');
        out += base::xml_escaped(line);
        if (end == std::string_view::npos) return out;
        out += "&#xa;";
        start = end + 1;
    }
}

// Why a write failed, in ExifTool's words: its error and warning lines first, as a status row that is cut
// still shows the reason, then its counts; one line, each " - NAME" that repeats the file's name dropped.
// The lines come as the worker passes them on, each byte that is not UTF-8 made U+FFFD (worker.cpp): the
// name is found in them in that form, and where it is not UTF-8 it reads escaped (base/escaped_name.h),
// as the program shows names, so that two such files never read alike.
std::string write_failure_text(const ExifToolReply& reply, std::string_view file) {
    const std::string echoed = base::text::to_display(file);
    const std::string named = fmt::format(" - {}", echoed);
    const std::optional<std::string> escaped = echoed == file ? std::nullopt : std::optional(base::escaped_name(file));
    std::vector<std::string> lines;
    for (const std::string_view stream : {std::string_view(reply.errors), std::string_view(reply.output)})
        for (std::size_t start = 0; start < stream.size();) {
            const std::size_t end = std::min(stream.find('\n', start), stream.size());
            std::string_view line = base::text::trim(stream.substr(start, end - start));
            start = end + 1;
            if (line.ends_with(named)) line.remove_suffix(named.size());
            if (line.empty()) continue;
            std::string& text = lines.emplace_back(line);
            if (!escaped) continue;
            for (std::size_t at = text.find(echoed); at != std::string::npos;
                 at = text.find(echoed, at + escaped->size()))
                text.replace(at, echoed.size(), *escaped);
        }
    return fmt::format("{}", fmt::join(lines, "; "));
}

bool write_confirmed(const ExifToolReply& reply) {
    for (std::size_t start = 0; start < reply.errors.size();) {
        if (reply.errors.compare(start, 5, "Error") == 0) return false;
        const auto end = reply.errors.find('\n', start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const char* confirmation : {"1 image files updated", "1 image files created", "1 image files unchanged"})
        if (reply.output.find(confirmation) != std::string::npos) return true;
    return false;
}

// The tag a read gives an assignment's current value under.
std::string_view read_tag(std::string_view tag) {
    if (tag.ends_with(default_language_suffix)) tag.remove_suffix(default_language_suffix.size());
    return tag;
}

bool is_empty_value(const nlohmann::json& value) {
    if (value.is_null()) return true;
    if (value.is_string()) return base::text::trim(value.get_ref<const std::string&>()).empty();
    if (value.is_array()) return value.empty();
    return false;
}

}  // namespace

namespace {

// One batch of a read: its arguments (the files last), and per file asked for its place in the read and
// its name as ExifTool spells it in the answer.
struct ReadCommand {
    std::vector<std::string> arguments;
    std::vector<std::size_t> files;
    std::vector<std::optional<std::string>> spelled;

    // The batch without its file `k`.
    void drop(std::size_t k) {
        arguments.erase(arguments.end() - static_cast<std::ptrdiff_t>(files.size() - k));
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(k));
        spelled.erase(spelled.begin() + static_cast<std::ptrdiff_t>(k));
    }
};

// With "-progress" ExifTool writes "======== NAME [k/N]" on standard error as it starts the k-th of the
// N files it was given, missing ones counted: the last such line of a batch of `count` files that stopped
// answering names the file it was at, by its place in the batch.
std::optional<std::size_t> file_in_progress(std::string_view errors, std::size_t count) {
    const std::string suffix = fmt::format("/{}]", count);
    std::optional<std::size_t> at;
    for (std::size_t start = 0; start < errors.size();) {
        const std::size_t end = std::min(errors.find('\n', start), errors.size());
        const std::string_view line = errors.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("======== ") || !line.ends_with(suffix)) continue;
        const std::size_t open = line.rfind(" [");
        if (open == std::string_view::npos) continue;
        const std::string_view number = line.substr(open + 2, line.size() - suffix.size() - open - 2);
        std::size_t k = 0;
        const auto [past, error] = std::from_chars(number.data(), number.data() + number.size(), k);
        if (error == std::errc() && past == number.data() + number.size() && k >= 1 && k <= count) at = k - 1;
    }
    return at;
}

// The files of each batch of a read of `files`: a read that needs more than one batch is split into rounds
// of one batch per worker, as even as they come, so that no worker is left with a last batch alone (1,000
// files: six batches of 167 in two rounds, not five of 200 in which the last one runs by itself).
std::size_t batch_size(std::size_t files) {
    if (files <= exiftool_read_batch) return exiftool_read_batch;
    const std::size_t batches = (files + exiftool_read_batch - 1) / exiftool_read_batch;
    const std::size_t rounds = (batches + exiftool_worker_count - 1) / exiftool_worker_count;
    const std::size_t even = rounds * exiftool_worker_count;
    return (files + even - 1) / even;
}

// A batch holds no two names ExifTool spells alike, so each answer names the one file it is for; a name
// spelled like one before it in the batch starts the next batch. (A file ExifTool cannot read gets no
// answer at all, so the answers cannot be taken by their place.)
std::vector<ReadCommand> read_commands(std::span<const std::filesystem::path> files,
                                       std::span<const std::string> tags) {
    std::vector<ReadCommand> commands;
    const std::size_t per_batch = batch_size(files.size());
    for (std::size_t next = 0; next < files.size();) {
        ReadCommand command{{"-json", "-n"}, {}, {}};
        for (const std::string& tag : tags) command.arguments.push_back("-" + tag);
        command.arguments.emplace_back("-progress");
        std::unordered_set<std::string> spellings;
        for (const std::size_t first = next; next < files.size() && next - first < per_batch; ++next) {
            auto argument = argument_form(files[next]);
            if (!argument) {
                log()->warn("exiftool cannot read {}: {}", base::escaped_path(files[next]), argument.error());
                continue;
            }
            std::string spelling = exiftool_spelling(*argument);
            if (!spellings.insert(spelling).second) break;
            command.files.push_back(next);
            command.spelled.emplace_back(std::move(spelling));
            command.arguments.push_back(std::move(*argument));
        }
        if (!command.files.empty()) commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace

std::expected<std::optional<std::string>, ExifToolError> ExifToolPool::read_binary_tag(
    const std::filesystem::path& file, std::span<const std::string> tags) {
    auto named = argument_form(file);
    if (!named)
        return std::unexpected(
            ExifToolError::failed(fmt::format("cannot read {}: {}", base::escaped_path(file), named.error())));
    const std::optional<std::string> spelled = exiftool_spelling(*named);
    std::vector<std::string> arguments{"-json", "-b"};
    for (const std::string& tag : tags) arguments.push_back("-" + tag);
    arguments.push_back(std::move(*named));
    auto reply = execute(arguments);
    if (!reply) return std::unexpected(reply.error());
    if (base::text::trim(reply->output).empty()) return std::nullopt;
    auto entries = tag_objects_of_reply(reply->output, std::span(&spelled, 1));
    if (!entries) return std::unexpected(entries.error());
    if (entries->empty() || !entries->front()) return std::nullopt;
    // In JSON, "-b" gives the bytes as "base64:" text.
    for (const std::string& tag : tags) {
        const auto found = entries->front()->find(tag);
        if (found == entries->front()->end() || !found->is_string()) continue;
        const std::string_view text = found->get_ref<const std::string&>();
        if (!text.starts_with("base64:")) continue;
        if (auto bytes = decode_base64(text.substr(7))) return bytes;
    }
    return std::nullopt;
}

std::expected<std::vector<std::optional<TagObject>>, ExifToolError> ExifToolPool::read_tags(
    std::span<const std::filesystem::path> files, std::span<const std::string> tags) {
    std::vector<ReadCommand> commands = read_commands(files, tags);
    // A batch ExifTool stops answering on, or dies on, is read again without the file it was at: that one
    // file goes without tags, and says so.
    const auto run_batch = [&](ReadCommand& command) -> std::expected<ExifToolReply, ExifToolError> {
        for (;;) {
            auto reply = run_command(command.arguments);
            if (reply) return std::move(*reply);
            const ExifToolError& error = reply.error().error;
            const bool stalled = error.kind == ExifToolError::Kind::Timeout ||
                                 error.kind == ExifToolError::Kind::Exited;
            const auto at = stalled ? file_in_progress(reply.error().errors, command.files.size()) : std::nullopt;
            if (!at) return std::unexpected(error);
            log()->warn("metadata unavailable for {}: {}", base::escaped_path(files[command.files[*at]]),
                        describe(error));
            command.drop(*at);
            if (command.files.empty()) return ExifToolReply{};
        }
    };
    // The batches run on every worker at once, in order; after a failure no further batch starts, as the
    // whole read fails with it.
    std::vector<std::optional<std::expected<ExifToolReply, ExifToolError>>> replies(commands.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto run_next = [&] {
        for (std::size_t k; !failed.load() && (k = next.fetch_add(1)) < commands.size();) {
            replies[k] = run_batch(commands[k]);
            if (!*replies[k]) failed.store(true);
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < std::min(commands.size(), exiftool_worker_count); ++t) {
            try {
                helpers.emplace_back(run_next);
            } catch (const std::system_error&) {
                break;  // the threads there are, this one among them, run every batch
            }
        }
        run_next();
    }
    std::vector<std::optional<TagObject>> result(files.size());
    for (std::size_t k = 0; k < commands.size(); ++k) {
        if (!replies[k]) continue;  // not started after an earlier failure, which is returned first
        if (!*replies[k]) return std::unexpected(replies[k]->error());
        const ExifToolReply& reply = **replies[k];
        if (base::text::trim(reply.output).empty()) {
            log()->debug("exiftool read produced no output: {}", base::text::trim(reply.errors));
            continue;
        }
        auto entries = tag_objects_of_reply(reply.output, commands[k].spelled);
        if (!entries) return std::unexpected(entries.error());
        for (std::size_t i = 0; i < entries->size(); ++i) result[commands[k].files[i]] = std::move((*entries)[i]);
    }
    return result;
}

std::expected<std::vector<std::optional<TagObject>>, ExifToolError> tag_objects_of_reply(
    std::string_view output, std::span<const std::optional<std::string>> sent) {
    nlohmann::json objects;
    try {
        objects = nlohmann::json::parse(output);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(ExifToolError::unexpected_output(error.what()));
    }
    if (!objects.is_array() || !std::ranges::all_of(objects, [](const auto& o) { return o.is_object(); }))
        return std::unexpected(ExifToolError::unexpected_output("expected a list of objects"));
    std::unordered_map<std::string_view, std::size_t> by_name;  // the first file sent under each name
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (sent[i]) by_name.try_emplace(*sent[i], i);
    std::vector<std::optional<TagObject>> entries(sent.size());
    for (nlohmann::json& object : objects) {
        const auto source = object.find("SourceFile");
        if (source == object.end() || !source->is_string()) continue;
        const auto file = by_name.find(source->get_ref<const std::string&>());
        if (file != by_name.end() && !entries[file->second]) entries[file->second] = std::move(object);
    }
    return entries;
}

std::vector<TagWrite> unfilled_assignments(std::span<const TagWrite> assignments, const TagObject& current) {
    std::vector<TagWrite> unfilled;
    for (const TagWrite& assignment : assignments) {
        const std::string_view tag = read_tag(assignment.tag);
        const auto colon = tag.rfind(':');
        const std::string key(colon == std::string_view::npos ? tag : tag.substr(colon + 1));
        const auto value = current.is_object() ? current.find(key) : current.end();
        if (!current.is_object() || value == current.end() || is_empty_value(*value)) unfilled.push_back(assignment);
    }
    return unfilled;
}

std::expected<void, ExifToolError> ExifToolPool::write_tags(const std::filesystem::path& file,
                                                            std::span<const TagWrite> assignments, bool only_empty) {
    const bool exists = platform::path_exists(file);
    std::vector<TagWrite> writes(assignments.begin(), assignments.end());
    if (only_empty && exists) {
        std::vector<std::string> tags;
        for (const TagWrite& write : writes) tags.emplace_back(read_tag(write.tag));
        auto current = read_tags(std::span(&file, 1), tags);
        if (!current) return std::unexpected(current.error());
        const auto& entry = current->front();
        writes = unfilled_assignments(writes, entry ? *entry : TagObject::object());
    }
    if (writes.empty()) return {};
    if (!exists && std::ranges::all_of(writes, [](const TagWrite& w) { return w.value.empty(); })) return {};

    const bool escaped = std::ranges::any_of(writes, [](const TagWrite& w) { return has_line_break(w.value); });
    std::vector<std::string> arguments{"-overwrite_original"};
    if (escaped) arguments.emplace_back("-E");
    for (const TagWrite& write : writes)
        arguments.push_back("-" + write.tag + "=" + (escaped ? escape_for_e_option(write.value) : write.value));
    auto named = argument_form(file);
    if (!named)
        return std::unexpected(
            ExifToolError::failed(fmt::format("cannot write {}: {}", base::escaped_path(file), named.error())));
    arguments.push_back(std::move(*named));

    const std::string sent = arguments.back();
    auto reply = execute(arguments);
    if (!reply) return std::unexpected(reply.error());
    if (write_confirmed(*reply)) return {};
    return std::unexpected(ExifToolError::failed(write_failure_text(*reply, sent)));
}

}  // namespace reelwarden::exiftool
