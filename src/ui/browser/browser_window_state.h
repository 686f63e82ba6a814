#pragma once
// Everything the main browser window shows of its own and every request it hands on: the browser
// controller and start-up write the values and install the handlers, the window's QML binds to the
// values and calls the invokables. A request without a handler does nothing.
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_rows.h"
#include "ui/handler_slot.h"
#include "ui/row_list_model.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui::browser {

class BrowserWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(BrowserWindowState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(reelwarden::ui::RowListModelBase* tabs READ tabs_model CONSTANT)
    REELWARDEN_PROPERTY(int, active_tab, -1);  // -1: none
    REELWARDEN_PROPERTY(QString, status_text, QStringLiteral("No project open"));
    REELWARDEN_PROPERTY(QString, banner_text, {});
    Q_PROPERTY(reelwarden::ui::RowListModelBase* favorite_rows READ favorite_rows_model CONSTANT)
    // By name, ascending or descending through favorites_descending_choices; written by the side bar's sort choice.
    REELWARDEN_PROPERTY(int, favorites_sort, 0);

public:
    explicit BrowserWindowState(QObject* parent) : QObject(parent), tabs_(this), favorite_rows_(this) {}
    static BrowserWindowState* create(QQmlEngine* qml, QJSEngine* js);

    RowListModel<TabRow>& tabs() { return tabs_; }
    RowListModel<FavoriteRow>& favorite_rows() { return favorite_rows_; }
    // Adds a notice to the banner on a line of its own: notices of start-up (the settings, ExifTool) stand
    // together. A notice already shown is not repeated.
    void add_notice(const QString& notice);

    // Requests of the menus, tabs and side bar; an index is a row of `tabs` or `favorite_rows`.
    Q_INVOKABLE void ingest() const { on_ingest(); }
    Q_INVOKABLE void open_folder() const { on_open_folder(); }
    Q_INVOKABLE void close_tab(int index) const { on_close_tab(index); }
    Q_INVOKABLE void select_tab(int index) const { on_select_tab(index); }
    Q_INVOKABLE void reveal_tab_folder(int index) const { on_reveal_tab_folder(index); }
    Q_INVOKABLE void select_all(bool select) const { on_select_all(select); }  // false: deselect all
    Q_INVOKABLE void rotate(int direction) const { on_rotate(direction); }     // -1 left, 1 right
    Q_INVOKABLE void export_resolve_metadata() const { on_export_resolve_metadata(); }
    Q_INVOKABLE void open_preferences(int page) const { on_open_preferences(page); }  // < 0: the last page
    Q_INVOKABLE void show_about() const { on_show_about(); }
    // Also what closing the window from its title bar does.
    Q_INVOKABLE void quit() const { on_quit(); }
    Q_INVOKABLE void add_favorite() const { on_add_favorite(); }
    Q_INVOKABLE void open_favorite(int index) const { on_open_favorite(index); }
    Q_INVOKABLE void remove_favorite(int index) const { on_remove_favorite(index); }
    // `favorites_sort` is already stored when this runs.
    Q_INVOKABLE void report_favorites_sort() const { on_favorites_sort(); }

    REELWARDEN_HANDLER(on_ingest, void());
    REELWARDEN_HANDLER(on_open_folder, void());
    REELWARDEN_HANDLER(on_close_tab, void(int));
    REELWARDEN_HANDLER(on_select_tab, void(int));
    REELWARDEN_HANDLER(on_reveal_tab_folder, void(int));
    REELWARDEN_HANDLER(on_select_all, void(bool));
    REELWARDEN_HANDLER(on_rotate, void(int));
    REELWARDEN_HANDLER(on_export_resolve_metadata, void());
    REELWARDEN_HANDLER(on_open_preferences, void(int));
    REELWARDEN_HANDLER(on_show_about, void());
    REELWARDEN_HANDLER(on_quit, void());
    REELWARDEN_HANDLER(on_add_favorite, void());
    REELWARDEN_HANDLER(on_open_favorite, void(int));
    REELWARDEN_HANDLER(on_remove_favorite, void(int));
    REELWARDEN_HANDLER(on_favorites_sort, void());

private:
    RowListModelBase* tabs_model() { return &tabs_; }
    RowListModelBase* favorite_rows_model() { return &favorite_rows_; }

    RowListModel<TabRow> tabs_;
    RowListModel<FavoriteRow> favorite_rows_;
};

}  // namespace reelwarden::ui::browser
