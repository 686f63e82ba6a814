/*
 * Each edit copies the held row, replaces one member and wraps the copy in a new value; the row
 * asked stays as it was. Text is turned from QString to UTF-8 on the way in, and the two choices
 * arrive as list indices, which are turned back into the values the row stores.
 */
#include "ui/templates/template_row_value.h"

#include "desktop/qt_text.h"

namespace reelwarden::ui::templates {
namespace {

// `row` is taken by value, and that copy is what gets edited. `Field` is deduced from both the
// member pointer and the value, so the two must have exactly the same type or the call does not
// compile.
template <typename Field>
TemplateRowValue changed(reelwarden::template_editor::TemplateRow row,
                         Field reelwarden::template_editor::TemplateRow::*field, Field value) {
    row.*field = std::move(value);
    return TemplateRowValue(std::move(row));
}

}  // namespace

TemplateRowValue TemplateRowValue::with_counter_text(const QString& value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::counter_text, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_folder(const QString& value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::folder, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_name(const QString& value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::name, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_skip_files(const QString& value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::skip_files, desktop::utf8_text(value));
}
TemplateRowValue TemplateRowValue::with_skip_folders(const QString& value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::skip_folders, desktop::utf8_text(value));
}
// The inverse of folder_choice(): the index it gives for a listed value leads back to that value
// here.
TemplateRowValue TemplateRowValue::with_folder_choice(int value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::into_folder,
                   template_editor::folder_choices.at(value).value_or(false));
}
TemplateRowValue TemplateRowValue::with_structure_choice(int value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::structure,
                   settings::folder_structure_choices.at(value).value_or(settings::FolderStructure::Flatten));
}
TemplateRowValue TemplateRowValue::with_rename(bool value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::rename, value);
}
TemplateRowValue TemplateRowValue::with_restart(bool value) const {
    return changed(row_, &reelwarden::template_editor::TemplateRow::restart, value);
}

}  // namespace reelwarden::ui::templates
