#include "ui/templates/template_row_value.h"

#include "desktop/qt_text.h"

namespace reelwarden::ui {
namespace {

template <typename Field>
TemplateRowValue changed(reelwarden::TemplateRow row, Field reelwarden::TemplateRow::*field, Field value) {
    row.*field = std::move(value);
    return TemplateRowValue(std::move(row));
}

}  // namespace

TemplateRowValue TemplateRowValue::with_counter_text(const QString& value) const {
    return changed(row_, &reelwarden::TemplateRow::counter_text, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_folder(const QString& value) const {
    return changed(row_, &reelwarden::TemplateRow::folder, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_name(const QString& value) const {
    return changed(row_, &reelwarden::TemplateRow::name, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_skip_files(const QString& value) const {
    return changed(row_, &reelwarden::TemplateRow::skip_files, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_skip_folders(const QString& value) const {
    return changed(row_, &reelwarden::TemplateRow::skip_folders, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_folder_choice(int value) const {
    return changed(row_, &reelwarden::TemplateRow::into_folder, folder_choices.at(value).value_or(false));
}
TemplateRowValue TemplateRowValue::with_structure_choice(int value) const {
    return changed(row_, &reelwarden::TemplateRow::structure,
                   folder_structure_choices.at(value).value_or(FolderStructure::Flatten));
}
TemplateRowValue TemplateRowValue::with_rename(bool value) const {
    return changed(row_, &reelwarden::TemplateRow::rename, value);
}
TemplateRowValue TemplateRowValue::with_restart(bool value) const {
    return changed(row_, &reelwarden::TemplateRow::restart, value);
}

}  // namespace reelwarden::ui
