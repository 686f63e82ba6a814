#pragma once
// The template editor's records as QML sees them. QML has no two-way binding and, in Qt 6.4,
// `row.name = "x"` on a row read from a property writes that property itself; so the fields are
// read-only and each edit is a changed copy made by a `with_` function.
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "desktop/qt_text.h"
#include "settings/choices.h"
#include "template_editor/template_rows.h"

namespace reelwarden::ui::templates {

class TemplateRowValue {
    Q_GADGET
    QML_VALUE_TYPE(templateRow)
    Q_PROPERTY(QString counter_text READ counter_text)
    Q_PROPERTY(QString folder READ folder)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString skip_files READ skip_files)
    Q_PROPERTY(QString skip_folders READ skip_folders)
    Q_PROPERTY(int folder_choice READ folder_choice)
    Q_PROPERTY(int structure_choice READ structure_choice)
    Q_PROPERTY(bool rename READ rename)
    Q_PROPERTY(bool restart READ restart)
public:
    TemplateRowValue() = default;
    explicit TemplateRowValue(reelwarden::template_editor::TemplateRow row) : row_(std::move(row)) {}
    const reelwarden::template_editor::TemplateRow& row() const { return row_; }

    QString counter_text() const { return desktop::qt_text(row_.counter_text); }
    QString folder() const { return desktop::qt_text(row_.folder); }
    QString name() const { return desktop::qt_text(row_.name); }
    QString skip_files() const { return desktop::qt_text(row_.skip_files); }
    QString skip_folders() const { return desktop::qt_text(row_.skip_folders); }
    int folder_choice() const { return template_editor::folder_choices.index_of(row_.into_folder); }
    int structure_choice() const { return settings::folder_structure_choices.index_of(row_.structure); }
    bool rename() const { return row_.rename; }
    bool restart() const { return row_.restart; }

    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_counter_text(const QString& value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_folder(const QString& value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_name(const QString& value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_skip_files(const QString& value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_skip_folders(const QString& value) const;
    // An index the choice does not have: not into the folder; flatten.
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_folder_choice(int value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_structure_choice(int value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_rename(bool value) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue with_restart(bool value) const;

    bool operator==(const TemplateRowValue&) const = default;

private:
    reelwarden::template_editor::TemplateRow row_;
};

// The four texts under the templates, each empty when it has nothing to say.
class TemplatePreviewValue {
    Q_GADGET
    QML_VALUE_TYPE(templatePreview)
    QML_UNCREATABLE("made by the template controller")
    Q_PROPERTY(QString folder READ folder)
    Q_PROPERTY(QString folder_error READ folder_error)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString name_error READ name_error)
public:
    TemplatePreviewValue() = default;
    explicit TemplatePreviewValue(reelwarden::template_editor::TemplatePreview preview)
        : preview_(std::move(preview)) {}
    const reelwarden::template_editor::TemplatePreview& preview() const { return preview_; }

    QString folder() const { return desktop::qt_text(preview_.folder_preview); }
    QString folder_error() const { return desktop::qt_text(preview_.folder_error); }
    QString name() const { return desktop::qt_text(preview_.name_preview); }
    QString name_error() const { return desktop::qt_text(preview_.name_error); }

    bool operator==(const TemplatePreviewValue&) const = default;

private:
    reelwarden::template_editor::TemplatePreview preview_;
};

// One chip of the token palette: the text shown and the text inserted.
class TokenEntry {
    Q_GADGET
    QML_VALUE_TYPE(tokenEntry)
    QML_UNCREATABLE("made by the template controller")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString token MEMBER token)
public:
    QString label;
    QString token;
    bool operator==(const TokenEntry&) const = default;
};

}  // namespace reelwarden::ui::templates
