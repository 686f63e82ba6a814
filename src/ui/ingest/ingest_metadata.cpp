// The metadata template dialog: six fields of the stored template, stored on OK.
#include <array>
#include <string_view>

#include "base/logging.h"
#include "ui/ingest/ingest_text.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui {
namespace {

struct TemplateField {
    std::string_view key;
    std::string_view label;
};

constexpr std::array<TemplateField, 6> template_fields{{{"creator", "Creator"},
                                                        {"copyright", "Copyright notice"},
                                                        {"credit", "Credit line"},
                                                        {"usage_terms", "Rights usage terms"},
                                                        {"email", "Contact email"},
                                                        {"url", "Contact URL"}}};

}  // namespace

void IngestUi::show_metadata_template_dialog() {
    const auto& stored = settings_->metadata_template.fields;
    std::vector<TemplateFieldEntry> rows;
    for (const TemplateField& field : template_fields) {
        const auto value = stored.find(std::string(field.key));
        rows.push_back({.key = q(std::string(field.key)),
                        .label = q(std::string(field.label)),
                        .value = value == stored.end() ? QString() : q(value->second)});
    }
    dialog().rows().set_rows(std::move(rows));
    auto shown = dialog_host_->window();
    if (!shown) {
        logging::get("reelwarden::ingest::ui")->error("cannot show template dialog: {}", shown.error());
        return;
    }
    show_window(*shown, "template dialog");
}

void IngestUi::metadata_template_done() {
    auto& stored = settings_->metadata_template.fields;
    for (const TemplateFieldEntry& row : dialog().rows().rows()) {
        const std::string value = row.value.trimmed().toStdString();
        if (value.empty())
            stored.erase(row.key.toStdString());
        else
            stored[row.key.toStdString()] = value;
    }
    save_settings();
    metadata_template_close();
    if (on_metadata_template_changed) on_metadata_template_changed();
}

void IngestUi::metadata_template_close() {
    if (auto shown = dialog_host_->window()) (*shown)->hide();
}

}  // namespace reelwarden::ui
