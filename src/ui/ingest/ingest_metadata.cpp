// The metadata template dialog: six fields of the stored template, stored on OK.
#include <array>
#include <string_view>

#include "base/logging.h"
#include "desktop/qt_text.h"
#include "ui/ingest/ingest_ui.h"
#include "ui/shell/window_showing.h"

namespace reelwarden::ui::ingest {
namespace {

// A key of the stored template's field map paired with the wording its row shows; both views point
// at string literals, so they stay valid for the whole run.
struct TemplateField {
    std::string_view key;
    std::string_view label;
};

// The dialog's rows follow this order. The keys are what the stored map is searched by, so
// changing one leaves the value stored under the old key out of the dialog.
constexpr std::array<TemplateField, 6> template_fields{{{"creator", "Creator"},
                                                        {"copyright", "Copyright notice"},
                                                        {"credit", "Credit line"},
                                                        {"usage_terms", "Rights usage terms"},
                                                        {"email", "Contact email"},
                                                        {"url", "Contact URL"}}};

}  // namespace

// Rebuilds the rows from the stored fields at each opening, so edits abandoned earlier don't come
// back. A field that isn't stored still gets its row, with an empty value.
void IngestOptions::show_metadata_template_dialog() {
    const auto& stored = ui_.settings().metadata_template.fields;
    std::vector<TemplateFieldEntry> rows;
    for (const TemplateField& field : template_fields) {
        const auto value = stored.find(std::string(field.key));
        rows.push_back({.key = desktop::qt_text(std::string(field.key)),
                        .label = desktop::qt_text(std::string(field.label)),
                        .value = value == stored.end() ? QString() : desktop::qt_text(value->second)});
    }
    ui_.dialog().rows().set_rows(std::move(rows));
    auto shown = ui_.dialog_host().window();
    if (!shown) {
        base::logging::get("reelwarden::ingest::ui")->error("cannot show template dialog: {}", shown.error());
        return;
    }
    ui_.show_window(*shown, "template dialog");
}

// Writes the rows back by key, leaving stored fields that have no row as they are. The settings
// are saved before the callback runs, so its listener finds the new values already in place.
void IngestOptions::metadata_template_done() {
    auto& stored = ui_.settings().metadata_template.fields;
    for (const TemplateFieldEntry& row : ui_.dialog().rows().rows()) {
        const std::string value = desktop::utf8_text(row.value.trimmed());
        // A value of nothing but spaces trims to empty and removes the field, so a blank is never
        // stored by this dialog.
        if (value.empty())
            stored.erase(desktop::utf8_text(row.key));
        else
            stored[desktop::utf8_text(row.key)] = value;
    }
    save_settings();
    metadata_template_close();
    if (ui_.on_metadata_template_changed) ui_.on_metadata_template_changed();
}

void IngestOptions::metadata_template_close() {
    // Back to the window it was opened from (Preferences or the Ingest window), on "Edit template…".
    if (QQuickWindow* shown = ui_.dialog_host().loaded()) shell::hide_giving_keyboard_back(*shown);
}

}  // namespace reelwarden::ui::ingest
