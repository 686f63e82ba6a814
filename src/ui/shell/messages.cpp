/*
 * Puts together the level, title and text of the plain messages, apart from showing them;
 * show_message hands a finished one to the message dialog. File paths are escaped on their way
 * into the text, while error and reason strings go in as the caller gives them.
 */
#include "ui/shell/messages.h"

#include <fmt/format.h>

#include "base/escaped_name.h"

namespace reelwarden::ui::shell {

std::string quoted_file_name(const std::filesystem::path& file) {
    return "\u201C" + base::escaped_path(file.filename()) + "\u201D";
}

Message settings_not_exported_message(const std::filesystem::path& file, std::string_view error) {
    return {MessageLevel::Error, "Settings not exported",
            fmt::format("Cannot write {}: {}", base::escaped_path(file), error)};
}

Message settings_not_imported_message(const std::filesystem::path& file, std::string_view reason) {
    // The full stop after `reason` is added here, so the caller passes it without one.
    return {MessageLevel::Error, "Settings not imported",
            fmt::format("{} wasn't imported: {}.\n\nYour settings are unchanged.", quoted_file_name(file), reason)};
}

Message nothing_to_export_message() {
    return {MessageLevel::Information, "Nothing to export", "This folder has no video or audio files."};
}

Message metadata_not_exported_message(std::string_view error) {
    return {MessageLevel::Error, "Metadata not exported", std::string(error)};
}

Message photos_not_deleted_message(std::size_t restored, std::size_t removed,
                                   const std::vector<std::pair<std::string, std::string>>& failures) {
    // With 10 failures, eight are written out and the tail says "and 2 more"; with exactly 8 there
    // is no tail.
    constexpr std::size_t listed = 8;
    std::string lines;
    // The line break goes before each line but the first, so the list ends without one and the
    // tail brings its own.
    for (std::size_t i = 0; i < failures.size() && i < listed; ++i)
        lines += fmt::format("{}{}: {}", i == 0 ? "" : "\n", failures[i].first, failures[i].second);
    const std::string more = failures.size() > listed
                                 ? fmt::format("\n\u2026and {} more (see the log).", failures.size() - listed)
                                 : "";
    return {MessageLevel::Error, "Some photos were not deleted",
            fmt::format("{} of {} photos could not be deleted and are back in the contact sheet.\n\n{}{}", restored,
                        removed, lines, more)};
}

void show_message(QQuickWindow& parent, const Message& message) {
    // Without a confirming label the dialog has OK alone, and no handler is passed.
    show_message_dialog({&parent, message.level, message.title, message.text, std::nullopt});
}

}  // namespace reelwarden::ui::shell
