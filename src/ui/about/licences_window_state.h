#pragma once
// What the Licences window shows and hands on: the controller writes the rows and the detail of the
// selected entry; the window writes only `search_text` (its search field) and calls the invokables.
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

#include "ui/about/about_rows.h"
#include "ui/row_list_model.h"

namespace reelwarden::ui {

class LicencesWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the About controller")
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, search_text, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, selected_id, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, int, detail_variant, 0)  // 1: the toolkit's own entry
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, detail_title, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, detail_description, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QStringList, detail_components, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, int, detail_more_count, 0)
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, bool, detail_all_components_shown, false)
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, detail_text, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, detail_note, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, toolkit_licence, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, toolkit_note, {})
    REELWARDEN_ABOUT_VALUE(LicencesWindowState, QString, toolkit_terms, {})  // without a scheme
    Q_PROPERTY(reelwarden::ui::RowListModelBase* licence_rows READ licence_rows_model CONSTANT)

public:
    explicit LicencesWindowState(QObject* parent = nullptr) : QObject(parent), licence_rows_(this) {}

    RowListModel<LicenceListItem>& licence_rows() { return licence_rows_; }

    // The search field stores its text first, then reports the edit.
    Q_INVOKABLE void search_edited(const QString& text) const { call(on_search_edited, text); }
    Q_INVOKABLE void select(const QString& id) const { call(on_select, id); }
    Q_INVOKABLE void show_all_components() const { call(on_show_all_components); }
    Q_INVOKABLE void open_link(const QString& address) const { call(on_open_link, address); }
    Q_INVOKABLE void save_notices() const { call(on_save_notices); }
    Q_INVOKABLE void close() const { call(on_close); }

    std::function<void(const QString&)> on_search_edited;
    std::function<void(const QString&)> on_select;
    std::function<void()> on_show_all_components;
    std::function<void(const QString&)> on_open_link;
    std::function<void()> on_save_notices;
    std::function<void()> on_close;

private:
    RowListModelBase* licence_rows_model() { return &licence_rows_; }
    RowListModel<LicenceListItem> licence_rows_;
};

}  // namespace reelwarden::ui
