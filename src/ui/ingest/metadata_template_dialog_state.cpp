/*
 * Holds the dialog's field rows and passes its two buttons on to the installed handlers; typed
 * text reaches the row model through set_value.
 */
#include "ui/ingest/metadata_template_dialog_state.h"

#include "ui/state_helpers.h"  // call
#include "ui/window_globals.h"

namespace reelwarden::ui::ingest {

MetadataTemplateDialogState::MetadataTemplateDialogState(QObject* parent) : QObject(parent), rows_(this) {}

MetadataTemplateDialogState* MetadataTemplateDialogState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_global<MetadataTemplateDialogState>(*qml);
}

void MetadataTemplateDialogState::set_value(int index, const QString& value) {
    if (index < 0 || index >= rows_.count()) return;
    // The row is copied, given its text and handed back through set_row. The range check comes
    // first because a negative index would wrap to a huge one in the cast.
    TemplateFieldEntry entry = rows_.rows()[static_cast<std::size_t>(index)];
    entry.value = value;
    rows_.set_row(index, std::move(entry));
}

void MetadataTemplateDialogState::done() const { on_done(); }
void MetadataTemplateDialogState::close() const { on_close(); }

}  // namespace reelwarden::ui::ingest
