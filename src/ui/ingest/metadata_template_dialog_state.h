#pragma once
// What the metadata template dialog shows and hands on: one row per template field, which the
// dialog's fields write as the user types, and the two buttons' calls for the controller.
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

#include "ui/handler_slot.h"
#include "ui/row_list_model.h"

namespace reelwarden::ui::ingest {

// One field of the metadata template: its key in the template, its label and the text shown.
struct TemplateFieldEntry {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString key;
    QString label;
    QString value;
    bool operator==(const TemplateFieldEntry&) const = default;
};

class MetadataTemplateDialogState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(MetadataTemplateDialogState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(reelwarden::ui::RowListModelBase* rows READ rows_model CONSTANT)

public:
    explicit MetadataTemplateDialogState(QObject* parent);
    static MetadataTemplateDialogState* create(QQmlEngine* qml, QJSEngine* js);

    RowListModel<TemplateFieldEntry>& rows() { return rows_; }

    // A row's new text; key and label stay the row's own, an index outside the rows is ignored.
    Q_INVOKABLE void set_value(int index, const QString& value);
    Q_INVOKABLE void done() const;
    Q_INVOKABLE void close() const;

    REELWARDEN_HANDLER(on_done, void());
    REELWARDEN_HANDLER(on_close, void());

private:
    RowListModelBase* rows_model() { return &rows_; }

    RowListModel<TemplateFieldEntry> rows_;
};

}  // namespace reelwarden::ui::ingest
