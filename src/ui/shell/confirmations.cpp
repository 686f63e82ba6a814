/*
 * Builds the texts of the confirmations as plain values, apart from showing them, and turns the
 * dialog's answer into a yes or no for the caller. The confirm label serves twice, as the button's
 * text and as what the answer is compared with, so both must come from the same Confirmation.
 */
#include "ui/shell/confirmations.h"

#include <fmt/format.h>

#include "platform/credentials.h"
#include "platform/desktop_words.h"
#include "ui/shell/message_dialog.h"
#include "ui/shell/messages.h"

namespace reelwarden::ui::shell {

Confirmation import_settings_confirmation(const std::filesystem::path& file) {
    return {"Import settings",
            fmt::format("Replace all your settings with those in {}?\n\nThis includes favorites, ingest destinations, "
                        "the metadata template and field history. Export your current settings first if you may "
                        "want them back.",
                        quoted_file_name(file)),
            "Replace"};
}

// The name is passed as a format argument, so braces in it are shown as they are.
Confirmation remove_account_confirmation(std::string_view account_name) {
    return {"Remove account",
            fmt::format("Remove {}? Its key is deleted from the {}; uploads still queued for it will fail.",
                        account_name, platform::credential_store_name),
            "Remove"};
}

// One item with one file reads "this item" and has no sentence on sidecars; 3 items with 5 files
// read "these 3 items" and add "That is 5 files, sidecars included."
Confirmation delete_confirmation(std::size_t items, std::size_t files) {
    const std::string what = items == 1 ? "this item" : fmt::format("these {} items", items);
    const std::string sidecars = files != items ? fmt::format(" That is {} files, sidecars included.", files) : "";
    return {"Delete",
            fmt::format("Permanently delete {}?{}\n\nThis can't be undone. To use the {} instead, turn it on in "
                        "Preferences \u203A Files & cache.",
                        what, sidecars, platform::trash_name),
            "Delete"};
}

// One job gives "1 file", 1200 give "1200 files". Zero would read "0 files"; the cancel-all step
// returns before asking then.
Confirmation cancel_cloud_backup_confirmation(std::size_t jobs) {
    // Plain digits here, unlike the grouped counts elsewhere.
    const std::string count = jobs == 1 ? "1 file" : fmt::format("{} files", jobs);
    return {"Cancel cloud backup",
            fmt::format("{} won't be uploaded. The files stay where the transfer copied them; a partly uploaded "
                        "file is removed from the bucket unless the bucket refuses, which Failed then shows.",
                        count),
            "Stop backup"};
}

// The label is copied into the callback because `confirmation` is only a reference and may be gone
// when the answer comes. An empty handler is allowed: the dialog still shows and its answer is
// dropped.
void show_confirmation(QQuickWindow& parent, const Confirmation& confirmation, std::function<void(bool)> handler) {
    show_message_dialog(
        {&parent, MessageLevel::Warning, confirmation.title, confirmation.text, confirmation.confirm_label},
        [label = confirmation.confirm_label, handler = std::move(handler)](const DialogAnswer& answer) {
            if (handler) handler(answer_confirms(answer, label));
        });
}

}  // namespace reelwarden::ui::shell
