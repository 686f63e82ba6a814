#pragma once
// The four confirmations: a warning whose confirming button names the action, and "Cancel".
#include <QQuickWindow>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace reelwarden::ui::shell {

struct Confirmation {
    std::string title;
    std::string text;
    std::string confirm_label;
    bool operator==(const Confirmation&) const = default;
};

Confirmation import_settings_confirmation(const std::filesystem::path& file);
Confirmation remove_account_confirmation(std::string_view account_name);
// `files` counts sidecars too; the text names them only when the counts differ.
Confirmation delete_confirmation(std::size_t items, std::size_t files);
Confirmation cancel_cloud_backup_confirmation(std::size_t jobs);

// Shows `confirmation` over `parent`; `handler` learns whether the answer confirms it. When the dialog
// cannot be shown the error is logged and `handler` does not run.
void show_confirmation(QQuickWindow& parent, const Confirmation& confirmation, std::function<void(bool)> handler);

}  // namespace reelwarden::ui::shell
