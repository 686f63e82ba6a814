#pragma once
// What the About window shows and hands on: the About controller writes the texts, the tools and
// `copied`; the window binds to them and calls the invokables.
#include <QObject>
#include <QQmlEngine>

#include <functional>

#include "ui/about/about_rows.h"
#include "ui/row_list_model.h"

namespace reelwarden::ui {

class AboutWindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the About controller")
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, app_name, QStringLiteral("Reelwarden"))
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, version, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, build_line, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, maker_line, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, copyright_line, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, website, {})  // empty: no suggestions line, no link
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, disclaimer, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, QString, built_with, {})
    REELWARDEN_ABOUT_VALUE(AboutWindowState, bool, copied, false)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* tools READ tools_model CONSTANT)

public:
    explicit AboutWindowState(QObject* parent = nullptr) : QObject(parent), tools_(this) {}

    RowListModel<AboutToolInfo>& tools() { return tools_; }

    Q_INVOKABLE void copy_build_line() const { call(on_copy_build_line); }
    Q_INVOKABLE void open_link(const QString& address) const { call(on_open_link, address); }
    Q_INVOKABLE void show_licences() const { call(on_show_licences); }
    Q_INVOKABLE void open_metadata_prefs() const { call(on_open_metadata_prefs); }
    Q_INVOKABLE void close() const { call(on_close); }

    std::function<void()> on_copy_build_line;
    std::function<void(const QString&)> on_open_link;
    std::function<void()> on_show_licences;
    std::function<void()> on_open_metadata_prefs;
    std::function<void()> on_close;

private:
    RowListModelBase* tools_model() { return &tools_; }
    RowListModel<AboutToolInfo> tools_;
};

}  // namespace reelwarden::ui
