#include "exiftool/exiftool.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "base/logging.h"
#include "base/text.h"

namespace reelwarden {
namespace {

std::shared_ptr<spdlog::logger> log() { return logging::get("reelwarden::exiftool"); }

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// ExifTool reads a leading "-" as an option, drops a line that starts with "#" as a comment and strips
// white space at the start of a line, so such a relative name is sent as "./name".
std::string argument_form(const std::filesystem::path& file) {
    const std::string path = file.string();
    const bool needs_prefix = !path.empty() && std::string_view("-# \t\f\v").find(path.front()) != std::string_view::npos;
    return needs_prefix ? "./" + path : path;
}

std::vector<std::optional<TagObject>> nothing_for(std::size_t count) { return std::vector<std::optional<TagObject>>(count); }

// Each requested file takes the first object not yet taken whose SourceFile is the exact text sent.
std::vector<std::optional<TagObject>> pair_objects(nlohmann::json& objects,
                                                   const std::vector<std::optional<std::string>>& sent) {
    std::vector<bool> taken(objects.size(), false);
    std::vector<std::optional<TagObject>> entries;
    for (const auto& key : sent) {
        std::optional<TagObject> entry;
        for (std::size_t i = 0; key && i < objects.size(); ++i) {
            const auto source = objects[i].find("SourceFile");
            if (taken[i] || source == objects[i].end() || !source->is_string() || *source != *key) continue;
            taken[i] = true;
            entry = std::move(objects[i]);
            break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string escape_for_e_option(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': break;
        case '\n': out += "&#xa;"; break;
        default: out += c;
        }
    }
    return out;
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

bool is_empty_value(const nlohmann::json& value) {
    if (value.is_null()) return true;
    if (value.is_string()) return text::trim(value.get_ref<const std::string&>()).empty();
    if (value.is_array()) return value.empty();
    return false;
}

}  // namespace

namespace {

// One batch of a read: its arguments, and per file the name as ExifTool will echo it (none: not sent).
struct ReadCommand {
    std::vector<std::string> arguments;
    std::vector<std::optional<std::string>> sent;
    bool sends_a_file() const { return std::ranges::any_of(sent, [](const auto& key) { return key.has_value(); }); }
};

ReadCommand read_command(std::span<const std::filesystem::path> batch, std::span<const std::string> tags) {
    ReadCommand command{{"-json", "-n"}, {}};
    for (const std::string& tag : tags) command.arguments.push_back("-" + tag);
    for (const auto& file : batch) {
        std::string argument = argument_form(file);
        if (has_line_break(argument)) {
            // The protocol is one argument per line; such a file cannot be named to ExifTool.
            log()->warn("exiftool cannot read {}: its name holds a line break", text::to_display(file.string()));
            command.sent.emplace_back();
            continue;
        }
        // ExifTool echoes the name as it was sent; the reader threads hand it back as display text.
        command.sent.emplace_back(text::to_display(argument));
        command.arguments.push_back(std::move(argument));
    }
    return command;
}

std::expected<std::vector<std::optional<TagObject>>, ExifToolError> entries_of(
    const ReadCommand& command, const std::expected<ExifToolReply, ExifToolError>& reply) {
    if (!reply) return std::unexpected(reply.error());
    if (text::trim(reply->output).empty()) {
        log()->debug("exiftool read produced no output: {}", text::trim(reply->errors));
        return nothing_for(command.sent.size());
    }
    nlohmann::json objects;
    try {
        objects = nlohmann::json::parse(reply->output);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(ExifToolError::unexpected_output(error.what()));
    }
    if (!objects.is_array() || !std::ranges::all_of(objects, [](const auto& o) { return o.is_object(); }))
        return std::unexpected(ExifToolError::unexpected_output("expected a list of objects"));
    return pair_objects(objects, command.sent);
}

}  // namespace

std::expected<std::vector<std::optional<TagObject>>, ExifToolError> ExifToolPool::read_tags(
    std::span<const std::filesystem::path> files, std::span<const std::string> tags) {
    std::vector<ReadCommand> commands;
    for (std::size_t first = 0; first < files.size(); first += exiftool_read_batch)
        commands.push_back(read_command(files.subspan(first, std::min(exiftool_read_batch, files.size() - first)), tags));
    // The batches run on every worker at once, in order; after a failure no further batch starts, as the
    // whole read fails with it.
    std::vector<std::optional<std::expected<ExifToolReply, ExifToolError>>> replies(commands.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto run_next = [&] {
        for (std::size_t k; !failed.load() && (k = next.fetch_add(1)) < commands.size();) {
            if (!commands[k].sends_a_file()) continue;
            replies[k] = execute(commands[k].arguments);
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
    std::vector<std::optional<TagObject>> result;
    for (std::size_t k = 0; k < commands.size(); ++k) {
        if (!commands[k].sends_a_file()) {
            std::ranges::move(nothing_for(commands[k].sent.size()), std::back_inserter(result));
            continue;
        }
        if (!replies[k]) continue;  // not started after an earlier failure, which is returned first
        auto entries = entries_of(commands[k], *replies[k]);
        if (!entries) return std::unexpected(entries.error());
        std::ranges::move(*entries, std::back_inserter(result));
    }
    return result;
}

std::vector<TagWrite> unfilled_assignments(std::span<const TagWrite> assignments, const TagObject& current) {
    std::vector<TagWrite> unfilled;
    for (const TagWrite& assignment : assignments) {
        const auto colon = assignment.tag.rfind(':');
        const std::string key = colon == std::string::npos ? assignment.tag : assignment.tag.substr(colon + 1);
        const auto value = current.is_object() ? current.find(key) : current.end();
        if (!current.is_object() || value == current.end() || is_empty_value(*value)) unfilled.push_back(assignment);
    }
    return unfilled;
}

std::expected<void, ExifToolError> ExifToolPool::write_tags(const std::filesystem::path& file,
                                                            std::span<const TagWrite> assignments, bool only_empty) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error) && !error;
    std::vector<TagWrite> writes(assignments.begin(), assignments.end());
    if (only_empty && exists) {
        std::vector<std::string> tags;
        for (const TagWrite& write : writes) tags.push_back(write.tag);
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
    arguments.push_back(argument_form(file));

    auto reply = execute(arguments);
    if (!reply) return std::unexpected(reply.error());
    if (write_confirmed(*reply)) return {};
    const std::string both = std::string(text::trim(reply->output)) + " " + std::string(text::trim(reply->errors));
    return std::unexpected(ExifToolError::failed(std::string(text::trim(both))));
}

}  // namespace reelwarden
