/*
 * Carries data one way and requests the other between the About window's QML and its C++ side.
 * Values set in C++ reach the window through the properties and the tools model, and the window's
 * calls go out through the handlers, so neither side needs to know the other. The handlers must be
 * installed before the window can make its requests.
 */
#pragma once
// What the About window shows and hands on: the About controller writes the texts, the tools and
// `copied`; the window binds to them and calls the invokables.
#include <QObject>
#include <QQmlEngine>

#include <functional>

#include "ui/handler_slot.h"
#include "ui/about/about_rows.h"
#include "ui/row_list_model.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui::about {

class AboutWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(AboutWindowState)
    QML_ELEMENT
    QML_UNCREATABLE("made by the About controller")
    REELWARDEN_PROPERTY(QString, app_name, QStringLiteral("Reelwarden"));
    REELWARDEN_PROPERTY(QString, version, {});
    REELWARDEN_PROPERTY(QString, build_line, {});
    REELWARDEN_PROPERTY(QString, maker_line, {});
    REELWARDEN_PROPERTY(QString, copyright_line, {});
    REELWARDEN_PROPERTY(QString, website, {});  // empty: no suggestions line, no link
    REELWARDEN_PROPERTY(QString, disclaimer, {});
    REELWARDEN_PROPERTY(QString, built_with, {});
    REELWARDEN_PROPERTY(bool, copied, false);
    Q_PROPERTY(reelwarden::ui::RowListModelBase* tools READ tools_model CONSTANT)

public:
    // The model is a member and also gets this object as its parent, so both share one lifetime.
    explicit AboutWindowState(QObject* parent = nullptr) : QObject(parent), tools_(this) {}

    // C++ fills the rows through the typed model, while QML gets the same object as a
    // RowListModelBase pointer that stays constant; a refresh changes the rows, not the model.
    RowListModel<AboutToolInfo>& tools() { return tools_; }

    // Like the other invokables, it changes nothing here and only passes the request on; `copied`
    // turns true when the handler sets it.
    Q_INVOKABLE void copy_build_line() const { on_copy_build_line(); }
    Q_INVOKABLE void open_link(const QString& address) const { on_open_link(address); }
    Q_INVOKABLE void show_licences() const { on_show_licences(); }
    Q_INVOKABLE void open_metadata_prefs() const { on_open_metadata_prefs(); }
    Q_INVOKABLE void close() const { on_close(); }

    REELWARDEN_HANDLER(on_copy_build_line, void());
    REELWARDEN_HANDLER(on_open_link, void(const QString&));
    REELWARDEN_HANDLER(on_show_licences, void());
    REELWARDEN_HANDLER(on_open_metadata_prefs, void());
    REELWARDEN_HANDLER(on_close, void());

private:
    RowListModelBase* tools_model() { return &tools_; }
    RowListModel<AboutToolInfo> tools_;
};

}  // namespace reelwarden::ui::about
