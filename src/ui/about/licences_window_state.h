#pragma once
// What the Licences window shows and hands on: the controller writes the rows and the detail of the
// selected entry; the window writes only `search_text` (its search field) and calls the invokables.
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

#include "ui/handler_slot.h"
#include "ui/about/about_rows.h"
#include "ui/row_list_model.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui::about {

class LicencesWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(LicencesWindowState)
    QML_ELEMENT
    QML_UNCREATABLE("made by the About controller")
    REELWARDEN_PROPERTY(QString, search_text, {});
    REELWARDEN_PROPERTY(QString, selected_id, {});
    REELWARDEN_PROPERTY(int, detail_variant, 0);  // 1: the toolkit's own entry
    REELWARDEN_PROPERTY(QString, detail_title, {});
    REELWARDEN_PROPERTY(QString, detail_description, {});
    REELWARDEN_PROPERTY(QStringList, detail_components, {});
    REELWARDEN_PROPERTY(int, detail_more_count, 0);
    REELWARDEN_PROPERTY(bool, detail_all_components_shown, false);
    REELWARDEN_PROPERTY(QString, detail_text, {});
    REELWARDEN_PROPERTY(QString, detail_note, {});
    REELWARDEN_PROPERTY(QString, toolkit_licence, {});
    REELWARDEN_PROPERTY(QString, toolkit_note, {});
    REELWARDEN_PROPERTY(QString, toolkit_terms, {});  // without a scheme
    Q_PROPERTY(reelwarden::ui::RowListModelBase* licence_rows READ licence_rows_model CONSTANT)

public:
    explicit LicencesWindowState(QObject* parent = nullptr) : QObject(parent), licence_rows_(this) {}

    RowListModel<LicenceListItem>& licence_rows() { return licence_rows_; }

    // The search field stores its text first, then reports the edit.
    Q_INVOKABLE void search_edited(const QString& text) const { on_search_edited(text); }
    Q_INVOKABLE void select(const QString& id) const { on_select(id); }
    Q_INVOKABLE void show_all_components() const { on_show_all_components(); }
    Q_INVOKABLE void open_link(const QString& address) const { on_open_link(address); }
    Q_INVOKABLE void save_notices() const { on_save_notices(); }
    Q_INVOKABLE void close() const { on_close(); }

    REELWARDEN_HANDLER(on_search_edited, void(const QString&));
    REELWARDEN_HANDLER(on_select, void(const QString&));
    REELWARDEN_HANDLER(on_show_all_components, void());
    REELWARDEN_HANDLER(on_open_link, void(const QString&));
    REELWARDEN_HANDLER(on_save_notices, void());
    REELWARDEN_HANDLER(on_close, void());

private:
    RowListModelBase* licence_rows_model() { return &licence_rows_; }
    RowListModel<LicenceListItem> licence_rows_;
};

}  // namespace reelwarden::ui::about
