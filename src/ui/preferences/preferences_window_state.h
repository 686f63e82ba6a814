#pragma once
// Everything the Preferences window shows and every action it hands on. The Prefs controller writes
// the values and installs the handlers; the window's pages bind their controls to the values (and
// write back what the user edits) and call the invokables.
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>

#include "ui/handler_slot.h"
#include "ui/preferences/preferences_rows.h"
#include "ui/row_list_model.h"
#include "ui/templates/template_row_value.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

// The values of the window: type, name, value before the controller first writes it.
#define REELWARDEN_PREFERENCES_VALUES(X)                                                  \
    X(int, selected_page, 0)                                                              \
    X(bool, settings_changed, false)                                                      \
    X(QString, credential_store_name, default_credential_store_name())                    \
    X(QStringList, provider_names, default_provider_names())                              \
    X(int, physical_memory_mb, 0)                                                         \
    /* General */                                                                         \
    X(int, appearance, 0)                                                                 \
    X(int, startup_action, 0)                                                             \
    X(int, mount_action, 0)                                                               \
    X(bool, notify_finished, false)                                                       \
    X(bool, notify_auto_hide, false)                                                      \
    X(bool, auto_source, false)                                                           \
    X(QString, source_names, {})                                                          \
    X(bool, unmount_after, false)                                                         \
    X(int, volume_double_click, 0)                                                        \
    X(bool, remember_dests, false)                                                        \
    X(bool, has_suppressed_alerts, false)                                                 \
    /* Templates */                                                                       \
    X(int, template_kind, 0)                                                              \
    X(TemplateRowValue, edited_template, {})                                              \
    X(QString, template_project, {})                                                      \
    /* Transfers */                                                                       \
    X(bool, move_same_volume, false)                                                      \
    X(bool, checksums, false)                                                             \
    X(bool, include_logs, false)                                                          \
    X(int, log_format, 0)                                                                 \
    X(int, verification, 2)                                                               \
    X(bool, override_verification, false)                                                 \
    X(int, override_mode, 2)                                                              \
    X(QString, override_names, {})                                                        \
    /* Cloud and the account editor */                                                    \
    X(int, selected_provider, 0)                                                          \
    X(int, selected_account, -1)                                                          \
    X(bool, include_xmp, true)                                                            \
    X(bool, editing_existing_account, false)                                              \
    X(QString, account_label, {})                                                         \
    X(QString, account_endpoint, {})                                                      \
    X(QString, account_bucket, {})                                                        \
    X(QString, account_path, {})                                                          \
    X(QString, account_key_id, {})                                                        \
    X(QString, account_secret, {})                                                        \
    X(QString, account_error, {})                                                         \
    X(QString, key_id_label, QStringLiteral("Key ID"))                                    \
    X(QString, secret_label, QStringLiteral("Application key"))                           \
    X(QString, secret_noun, QStringLiteral("application key"))                            \
    X(QString, secret_field_label, QStringLiteral("Secret application key"))              \
    /* Metadata */                                                                        \
    X(QString, template_fields_summary, {})                                               \
    X(bool, has_recent_values, false)                                                     \
    X(QString, recent_values_summary, {})                                                 \
    X(QString, exiftool_path, {})                                                         \
    X(QString, exiftool_version, {})                                                      \
    /* Contact sheet */                                                                   \
    X(int, cell_lines_choice, 2)                                                          \
    X(int, text_kind, 0) /* the kind whose lines are shown: 0 photos, 1 video, 2 audio */ \
    X(QString, text_line_1, {})                                                           \
    X(QString, text_line_2, {})                                                           \
    X(QString, text_line_3, {})                                                           \
    X(int, current_text_line, 1)                                                          \
    /* Files & cache */                                                                   \
    X(bool, delete_to_bin, false)                                                         \
    X(int, extension_case, 0)                                                             \
    X(QString, cache_location, {})                                                        \
    X(QString, default_cache_folder, {})                                                  \
    X(QString, cache_size_text, {})                                                       \
    X(QString, cache_reserve_text, {})                                                    \
    X(bool, empty_on_exit, false)                                                         \
    X(bool, cache_expire, false)                                                          \
    X(QString, cache_expire_days_text, {})                                                \
    X(int, memory_percent, 0)                                                             \
    X(bool, sort_expire, false)                                                           \
    X(QString, sort_expire_days_text, {})                                                 \
    X(bool, disk_cache_busy, false)                                                       \
    X(QString, disk_cache_status, {})                                                     \
    X(bool, sort_cache_busy, false)                                                       \
    X(QString, sort_cache_status, {})                                                     \
    /* Color Profiles */                                                                  \
    X(QStringList, profile_names, {})                                                     \
    X(int, selected_profile, 0)                                                           \
    X(QString, profile_message, {})                                                       \
    X(bool, manage_thumbnails, false)                                                     \
    X(bool, manage_previews, false)                                                       \
    X(bool, embed_in_jpegs, false)

// The values worked out from others; never written.
#define REELWARDEN_PREFERENCES_DERIVED(X)                                     \
    X(QString, page_title)                                                    \
    X(bool, checksums_required)                                               \
    X(int, text_line_count)                                                   \
    X(bool, has_selection)                                                    \
    X(bool, selected_connected)                                               \
    X(bool, selected_checking) /* the selected account's bucket check runs */ \
    X(QString, key_store_sentence)                                            \
    X(bool, account_save_enabled)                                             \
    X(bool, has_account_error)                                                \
    X(QString, account_title)                                                 \
    X(QString, account_subtitle)                                              \
    X(QString, account_secret_placeholder)                                    \
    X(QString, account_footer_note)                                           \
    X(QString, memory_text)                                                   \
    X(QString, checksum_note)                                                 \
    X(QString, paper_trail_note)                                              \
    X(QString, template_kind_title)                                           \
    X(QString, template_kind_description)

// The window's requests without an argument, and with one int argument.
#define REELWARDEN_PREFERENCES_REQUESTS(X0, X1) \
    X0(setting_edited)                          \
    X1(reset_to_defaults, page)                 \
    X0(cancel)                                  \
    X0(apply)                                   \
    X0(ok)                                      \
    X0(reset_alerts)                            \
    X0(export_settings)                         \
    X0(import_settings)                         \
    X0(add_account)                             \
    X1(account_selected, row)                   \
    X1(remove_account, row)                     \
    X1(connect_account, row)                    \
    X1(account_row_action, row)                 \
    X1(provider_selected, index)                \
    X0(account_saved)                           \
    X0(edit_metadata_template)                  \
    X0(clear_recent_values)                     \
    X1(text_kind_chosen, kind)                  \
    X0(choose_cache_folder)                     \
    X0(empty_disk_cache)                        \
    X0(empty_sort_cache)                        \
    X0(choose_profile)

#define REELWARDEN_PREFERENCES_VALUE(Type, name, initial)                                                        \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed)                                       \
public:                                                                                                          \
    Type name() const { return name##_; }                                                                        \
    void set_##name(const Type& value) { store(this, name##_, value, &PreferencesWindowState::name##_changed); } \
    Q_SIGNAL void name##_changed();                                                                              \
                                                                                                                 \
private:                                                                                                         \
    Type name##_ = initial;

#define REELWARDEN_PREFERENCES_DERIVED_VALUE(Type, name)  \
    Q_PROPERTY(Type name READ name NOTIFY name##_changed) \
public:                                                   \
    Type name() const;                                    \
    Q_SIGNAL void name##_changed();                       \
                                                          \
private:

#define REELWARDEN_PREFERENCES_REQUEST(name)       \
public:                                            \
    Q_INVOKABLE void name() const { on_##name(); } \
    REELWARDEN_HANDLER(on_##name, void());         \
                                                   \
private:

#define REELWARDEN_PREFERENCES_INT_REQUEST(name, param)          \
public:                                                          \
    Q_INVOKABLE void name(int param) const { on_##name(param); } \
    REELWARDEN_HANDLER(on_##name, void(int));                    \
                                                                 \
private:

QString default_credential_store_name();
QStringList default_provider_names();

class PreferencesWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(PreferencesWindowState)
    QML_ELEMENT
    QML_SINGLETON
    REELWARDEN_PREFERENCES_VALUES(REELWARDEN_PREFERENCES_VALUE)
    REELWARDEN_PREFERENCES_DERIVED(REELWARDEN_PREFERENCES_DERIVED_VALUE)
    REELWARDEN_PREFERENCES_REQUESTS(REELWARDEN_PREFERENCES_REQUEST, REELWARDEN_PREFERENCES_INT_REQUEST)
    // Whether the account editor shows; closing it forgets the typed secret.
    Q_PROPERTY(bool account_editor_open READ account_editor_open WRITE set_account_editor_open NOTIFY
                   account_editor_open_changed)
    Q_PROPERTY(QStringList page_names READ page_names CONSTANT)
    Q_PROPERTY(QStringList page_titles READ page_titles CONSTANT)
    Q_PROPERTY(QStringList page_icons READ page_icons CONSTANT)
    Q_PROPERTY(double page_area_height READ page_area_height CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* template_rows READ template_rows_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* account_rows READ account_rows_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* text_tokens READ text_tokens_model CONSTANT)

public:
    explicit PreferencesWindowState(QObject* parent);
    static PreferencesWindowState* create(QQmlEngine* qml, QJSEngine* js);

    bool account_editor_open() const { return account_editor_open_; }
    void set_account_editor_open(bool open);

    static QStringList page_names();
    static QStringList page_titles();
    static QStringList page_icons();  // icon names of the page tabs
    static double page_area_height() { return 634; }

    RowListModel<TemplateRowValue>& template_rows() { return template_rows_; }
    RowListModel<AccountRowValue>& account_rows() { return account_rows_; }
    RowListModel<TextTokenValue>& text_tokens() { return text_tokens_; }

    // The Contact sheet page's preview of a line for a kind, and the token insertion of its fields.
    Q_INVOKABLE QString text_line_preview(const QString& line, int kind) const {
        return on_text_line_preview(line, kind);
    }
    Q_INVOKABLE QString insert_token(const QString& text, int position, const QString& token) const {
        return on_insert_token(text, position, token);
    }
    REELWARDEN_HANDLER(on_text_line_preview, QString(const QString& line, int kind));

    // The Templates page: the edited row goes back into its kind's row; a media tab's choice keeps the
    // edit, then shows the chosen kind's row (an empty one when the list lacks it). No edit is reported.
    Q_INVOKABLE void keep_edited_template();
    Q_INVOKABLE void choose_template_kind(int kind);
    // A media tab's second line: the folder template, or "(destination folder)" for media that go
    // straight into the destination.
    Q_INVOKABLE static QString media_tab_line(int folder_choice, const QString& folder);
    REELWARDEN_HANDLER(on_insert_token, QString(const QString& text, int position, const QString& token));

Q_SIGNALS:
    void account_editor_open_changed();

private:
    RowListModelBase* template_rows_model() { return &template_rows_; }
    RowListModelBase* account_rows_model() { return &account_rows_; }
    RowListModelBase* text_tokens_model() { return &text_tokens_; }
    void connect_derived();

    bool account_editor_open_ = false;
    RowListModel<TemplateRowValue> template_rows_;
    RowListModel<AccountRowValue> account_rows_;
    RowListModel<TextTokenValue> text_tokens_;
};

#undef REELWARDEN_PREFERENCES_VALUE
#undef REELWARDEN_PREFERENCES_DERIVED_VALUE
#undef REELWARDEN_PREFERENCES_REQUEST
#undef REELWARDEN_PREFERENCES_INT_REQUEST

}  // namespace reelwarden::ui
