#pragma once
// The program's plain messages: a level, a title, a text and an OK button.
#include <QQuickWindow>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/shell/message_dialog.h"

namespace reelwarden::ui::shell {

struct Message {
    MessageLevel level = MessageLevel::Information;
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};

// The last name of `file` in typographic quotes: “settings.json”.
std::string quoted_file_name(const std::filesystem::path& file);

Message settings_not_exported_message(const std::filesystem::path& file, std::string_view error);
Message settings_not_imported_message(const std::filesystem::path& file, std::string_view reason);
Message nothing_to_export_message();
Message metadata_not_exported_message(std::string_view error);
// `restored` of the `removed` items came back; `failures`: each file name with its error, in order; the
// first eight are listed, the rest counted. A file's failure need not bring its item back.
Message photos_not_deleted_message(std::size_t restored, std::size_t removed,
                                   const std::vector<std::pair<std::string, std::string>>& failures);

// Shows `message` over `parent`; its answer is not awaited.
void show_message(QQuickWindow& parent, const Message& message);

}  // namespace reelwarden::ui::shell
