#pragma once
// The Ingest window's transfer options as window values, the stored settings they come from and go to,
// the options and naming-template popups, and the metadata template dialog.
#include <QString>

#include <memory>
#include <optional>

#include "settings/settings.h"

namespace reelwarden::ui::ingest {

class IngestDestinations;
class IngestSourceCard;
class IngestUi;
class IngestWindowState;
class MetadataTemplateDialogState;

class IngestOptions {
public:
    IngestOptions(IngestUi& ui, IngestSourceCard& source_card, IngestDestinations& destinations)
        : ui_(ui), source_card_(source_card), destinations_(destinations) {}
    void install_handlers(IngestWindowState& window, MetadataTemplateDialogState& dialog,
                          const std::weak_ptr<IngestUi>& self);

    settings::IngestSettings collect_settings() const;
    void apply_options(const settings::IngestSettings& settings);
    void store_settings();
    void save_settings();
    void open_options();
    void close_options(bool keep);
    void revert_options();
    void save_options_as_defaults();
    void toggle_media_type(int kind);
    void media_types_all(const QString& which);
    void open_template(int kind);
    void reset_template();
    void close_template(bool accept);
    // Closes the options and template popups without keeping their edits.
    void drop_popups();

    void show_metadata_template_dialog();
    void metadata_template_done();
    void metadata_template_close();

private:
    IngestUi& ui_;
    // The parts it calls.
    IngestSourceCard& source_card_;     // the source stored with the options
    IngestDestinations& destinations_;  // the destinations stored with the options
    std::optional<settings::IngestSettings> options_snapshot_;
};

}  // namespace reelwarden::ui::ingest
