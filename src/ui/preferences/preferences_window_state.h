/*
 * Holds the Preferences window's state for a QML engine and passes its actions on. Plain values
 * are stored properties that either side may write; derived ones are computed in their getters and
 * announced when an input changes. The window's requests do no work of their own: each calls the
 * handler slot of the same name with its arguments, and the handler decides what changes, this
 * state included. The three row lists live here as models, filled through typed references and
 * read by QML through their base type.
 */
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

namespace reelwarden::ui::preferences {

// Gives the property its starting value, so the sentences that name the store are complete before
// the controller writes anything.
QString default_credential_store_name();
// Starting value of provider_names, in the order selected_provider counts in.
QStringList default_provider_names();

class PreferencesWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(PreferencesWindowState)
    QML_ELEMENT
    QML_SINGLETON
    // The values of the window, each with its value before the controller first writes it.
    REELWARDEN_PROPERTY(int, selected_page, 0);
    // setting_edited() itself leaves this flag alone; it changes only when it is written.
    REELWARDEN_PROPERTY(bool, settings_changed, false);
    REELWARDEN_PROPERTY(QString, credential_store_name, default_credential_store_name());
    // account_title picks from this list by selected_provider.
    REELWARDEN_PROPERTY(QStringList, provider_names, default_provider_names());
    // While this is 0, memory_text shows 0 MB for any percentage.
    REELWARDEN_PROPERTY(int, physical_memory_mb, 0);
    // General
    REELWARDEN_PROPERTY(int, appearance, 0);
    REELWARDEN_PROPERTY(int, startup_action, 0);
    REELWARDEN_PROPERTY(int, mount_action, 0);
    REELWARDEN_PROPERTY(bool, notify_finished, false);
    REELWARDEN_PROPERTY(bool, notify_auto_hide, false);
    REELWARDEN_PROPERTY(bool, auto_source, false);
    REELWARDEN_PROPERTY(QString, source_names, {});
    REELWARDEN_PROPERTY(bool, unmount_after, false);
    REELWARDEN_PROPERTY(int, volume_double_click, 0);
    REELWARDEN_PROPERTY(bool, remember_dests, false);
    REELWARDEN_PROPERTY(bool, has_suppressed_alerts, false);
    // Templates
    REELWARDEN_PROPERTY(int, template_kind, 0);
    // A working copy of one kind's row: edits stay here until keep_edited_template() puts them
    // into template_rows.
    REELWARDEN_PROPERTY(templates::TemplateRowValue, edited_template, {});
    REELWARDEN_PROPERTY(QString, template_project, {});
    // Transfers
    REELWARDEN_PROPERTY(bool, move_same_volume, false);
    // The user's own choice; checksums_required is worked out without it, so the two can differ.
    REELWARDEN_PROPERTY(bool, checksums, false);
    REELWARDEN_PROPERTY(bool, include_logs, false);
    // An index that log_format_at() turns into a format, not the settings value itself.
    REELWARDEN_PROPERTY(int, log_format, 0);
    // Also a position, read through verification_at().
    REELWARDEN_PROPERTY(int, verification, 2);
    REELWARDEN_PROPERTY(bool, override_verification, false);
    REELWARDEN_PROPERTY(int, override_mode, 2);
    REELWARDEN_PROPERTY(QString, override_names, {});
    // Cloud and the account editor
    REELWARDEN_PROPERTY(int, selected_provider, 0);
    // A row of account_rows, or -1 for none; it may point past the end after rows are removed, so
    // test has_selection before using it.
    REELWARDEN_PROPERTY(int, selected_account, -1);
    REELWARDEN_PROPERTY(bool, include_xmp, true);
    // Lets the secret stay empty in the editor and switches the subtitle and the placeholder to
    // their wording for a change.
    REELWARDEN_PROPERTY(bool, editing_existing_account, false);
    REELWARDEN_PROPERTY(QString, account_label, {});
    // Typing goes through address_edited(), which may rewrite the text before it is stored here.
    REELWARDEN_PROPERTY(QString, account_endpoint, {});
    REELWARDEN_PROPERTY(QString, account_bucket, {});
    REELWARDEN_PROPERTY(QString, account_path, {});
    REELWARDEN_PROPERTY(QString, account_key_id, {});
    // Emptied when the editor closes; left empty for an existing account, it means keep the stored
    // one.
    REELWARDEN_PROPERTY(QString, account_secret, {});
    REELWARDEN_PROPERTY(QString, account_error, {});
    REELWARDEN_PROPERTY(QString, key_id_label, QStringLiteral("Key ID"));
    REELWARDEN_PROPERTY(QString, secret_label, QStringLiteral("Application key"));
    // Used in the middle of sentences, hence lower case: leave the application key empty to keep
    // it.
    REELWARDEN_PROPERTY(QString, secret_noun, QStringLiteral("application key"));
    // The secret field's placeholder for a new account; an existing one shows Unchanged instead.
    REELWARDEN_PROPERTY(QString, secret_field_label, QStringLiteral("Secret application key"));
    // Metadata
    REELWARDEN_PROPERTY(QString, template_fields_summary, {});
    REELWARDEN_PROPERTY(bool, has_recent_values, false);
    REELWARDEN_PROPERTY(QString, recent_values_summary, {});
    REELWARDEN_PROPERTY(QString, exiftool_path, {});
    REELWARDEN_PROPERTY(QString, exiftool_version, {});
    // Contact sheet
    REELWARDEN_PROPERTY(int, cell_lines_choice, 2);
    REELWARDEN_PROPERTY(int, text_kind, 0);  // the MediaType whose lines are shown
    REELWARDEN_PROPERTY(QString, text_line_1, {});
    REELWARDEN_PROPERTY(QString, text_line_2, {});
    REELWARDEN_PROPERTY(QString, text_line_3, {});
    REELWARDEN_PROPERTY(int, current_text_line, 1);
    // Files & cache
    REELWARDEN_PROPERTY(bool, delete_to_bin, false);
    REELWARDEN_PROPERTY(int, extension_case, 0);
    REELWARDEN_PROPERTY(QString, cache_location, {});
    REELWARDEN_PROPERTY(QString, default_cache_folder, {});
    REELWARDEN_PROPERTY(QString, cache_size_text, {});
    REELWARDEN_PROPERTY(QString, cache_reserve_text, {});
    REELWARDEN_PROPERTY(bool, empty_on_exit, false);
    REELWARDEN_PROPERTY(bool, cache_expire, false);
    // Text and not a number, so the property can hold an empty or unfinished entry.
    REELWARDEN_PROPERTY(QString, cache_expire_days_text, {});
    // A percentage of physical_memory_mb.
    REELWARDEN_PROPERTY(int, memory_percent, 0);
    REELWARDEN_PROPERTY(bool, sort_expire, false);
    REELWARDEN_PROPERTY(QString, sort_expire_days_text, {});
    REELWARDEN_PROPERTY(bool, disk_cache_busy, false);
    REELWARDEN_PROPERTY(QString, disk_cache_status, {});
    REELWARDEN_PROPERTY(bool, sort_cache_busy, false);
    REELWARDEN_PROPERTY(QString, sort_cache_status, {});
    // Color Profiles
    REELWARDEN_PROPERTY(QStringList, profile_names, {});
    REELWARDEN_PROPERTY(int, selected_profile, 0);
    REELWARDEN_PROPERTY(QString, profile_message, {});
    REELWARDEN_PROPERTY(bool, manage_thumbnails, false);
    REELWARDEN_PROPERTY(bool, manage_previews, false);
    REELWARDEN_PROPERTY(bool, embed_in_jpegs, false);
    // The values worked out from others; never written.
    REELWARDEN_DERIVED_PROPERTY(QString, page_title);
    REELWARDEN_DERIVED_PROPERTY(bool, checksums_required);
    // One more than cell_lines_choice, which counts from 0: the starting choice 2 means 3 lines.
    REELWARDEN_DERIVED_PROPERTY(int, text_line_count);
    REELWARDEN_DERIVED_PROPERTY(bool, has_selection);
    REELWARDEN_DERIVED_PROPERTY(bool, selected_connected);
    REELWARDEN_DERIVED_PROPERTY(bool, selected_checking);  // the selected account's bucket check runs
    REELWARDEN_DERIVED_PROPERTY(QString, key_store_sentence);
    REELWARDEN_DERIVED_PROPERTY(bool, account_save_enabled);
    REELWARDEN_DERIVED_PROPERTY(bool, has_account_error);
    // Empty when selected_provider is outside provider_names.
    REELWARDEN_DERIVED_PROPERTY(QString, account_title);
    REELWARDEN_DERIVED_PROPERTY(QString, account_subtitle);
    REELWARDEN_DERIVED_PROPERTY(QString, account_secret_placeholder);
    REELWARDEN_DERIVED_PROPERTY(QString, account_footer_note);
    REELWARDEN_DERIVED_PROPERTY(QString, memory_text);
    REELWARDEN_DERIVED_PROPERTY(QString, checksum_note);
    REELWARDEN_DERIVED_PROPERTY(QString, paper_trail_note);
    REELWARDEN_DERIVED_PROPERTY(QString, template_kind_title);
    REELWARDEN_DERIVED_PROPERTY(QString, template_kind_description);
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
    // Without a default for the parent the class cannot be default-constructed, so QML has to use
    // create(); given a default, QML would build an instance of its own, separate from the one
    // create() returns.
    explicit PreferencesWindowState(QObject* parent);
    static PreferencesWindowState* create(QQmlEngine* qml, QJSEngine* js);

    bool account_editor_open() const { return account_editor_open_; }
    // Written by hand rather than by the property macro because closing also has to empty
    // account_secret.
    void set_account_editor_open(bool open);
    // What the Address field's typing makes of the address: a typed scheme replaces the proposed one.
    Q_INVOKABLE void address_edited(const QString& text);

    // Indexed by selected_page, like the two lists below.
    static QStringList page_names();
    static QStringList page_titles();
    static QStringList page_icons();  // icon names of the page tabs
    static double page_area_height() { return 634; }

    // C++ code changes the rows through these typed references; QML sees the same models through
    // the base pointers below.
    RowListModel<templates::TemplateRowValue>& template_rows() { return template_rows_; }
    RowListModel<AccountRowValue>& account_rows() { return account_rows_; }
    RowListModel<TextTokenValue>& text_tokens() { return text_tokens_; }

    // The window's requests; without a handler only a warning says so.
    Q_INVOKABLE void setting_edited() const { on_setting_edited(); }
    Q_INVOKABLE void reset_to_defaults(int page) const { on_reset_to_defaults(page); }
    Q_INVOKABLE void cancel() const { on_cancel(); }
    Q_INVOKABLE void apply() const { on_apply(); }
    // Calls only its own handler: apply() is not run first.
    Q_INVOKABLE void ok() const { on_ok(); }
    Q_INVOKABLE void reset_alerts() const { on_reset_alerts(); }
    Q_INVOKABLE void export_settings() const { on_export_settings(); }
    Q_INVOKABLE void import_settings() const { on_import_settings(); }
    Q_INVOKABLE void add_account() const { on_add_account(); }
    // The row is passed on unchecked, and selected_account is not written here.
    Q_INVOKABLE void account_selected(int row) const { on_account_selected(row); }
    Q_INVOKABLE void remove_account(int row) const { on_remove_account(row); }
    Q_INVOKABLE void connect_account(int row) const { on_connect_account(row); }
    Q_INVOKABLE void account_row_action(int row) const { on_account_row_action(row); }
    // selected_provider and the editor's labels are not touched here.
    Q_INVOKABLE void provider_selected(int index) const { on_provider_selected(index); }
    // Does not look at account_save_enabled and does not close the editor.
    Q_INVOKABLE void account_saved() const { on_account_saved(); }
    Q_INVOKABLE void edit_metadata_template() const { on_edit_metadata_template(); }
    Q_INVOKABLE void clear_recent_values() const { on_clear_recent_values(); }
    Q_INVOKABLE void text_kind_chosen(int kind) const { on_text_kind_chosen(kind); }
    Q_INVOKABLE void choose_cache_folder() const { on_choose_cache_folder(); }
    Q_INVOKABLE void empty_disk_cache() const { on_empty_disk_cache(); }
    Q_INVOKABLE void empty_sort_cache() const { on_empty_sort_cache(); }
    Q_INVOKABLE void choose_profile() const { on_choose_profile(); }
    // Each slot serves the invokable named like it without on_, and its signature has to take what
    // that invokable passes.
    REELWARDEN_HANDLER(on_setting_edited, void());
    REELWARDEN_HANDLER(on_reset_to_defaults, void(int));
    REELWARDEN_HANDLER(on_cancel, void());
    REELWARDEN_HANDLER(on_apply, void());
    REELWARDEN_HANDLER(on_ok, void());
    REELWARDEN_HANDLER(on_reset_alerts, void());
    REELWARDEN_HANDLER(on_export_settings, void());
    REELWARDEN_HANDLER(on_import_settings, void());
    REELWARDEN_HANDLER(on_add_account, void());
    REELWARDEN_HANDLER(on_account_selected, void(int));
    REELWARDEN_HANDLER(on_remove_account, void(int));
    REELWARDEN_HANDLER(on_connect_account, void(int));
    REELWARDEN_HANDLER(on_account_row_action, void(int));
    REELWARDEN_HANDLER(on_provider_selected, void(int));
    REELWARDEN_HANDLER(on_account_saved, void());
    REELWARDEN_HANDLER(on_edit_metadata_template, void());
    REELWARDEN_HANDLER(on_clear_recent_values, void());
    REELWARDEN_HANDLER(on_text_kind_chosen, void(int));
    REELWARDEN_HANDLER(on_choose_cache_folder, void());
    REELWARDEN_HANDLER(on_empty_disk_cache, void());
    REELWARDEN_HANDLER(on_empty_sort_cache, void());
    REELWARDEN_HANDLER(on_choose_profile, void());

    // The Contact sheet page's preview of a line for a kind, and the token insertion of its fields.
    Q_INVOKABLE QString text_line_preview(const QString& line, int kind) const {
        // The handler's result is returned directly, so it runs before the calling QML goes on.
        return on_text_line_preview(line, kind);
    }
    Q_INVOKABLE QString insert_token(const QString& text, int position, const QString& token) const {
        // Returns the new text and writes it to no line; storing it is up to the caller.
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
    // The properties for these are CONSTANT because the models are members whose address never
    // changes; new rows are announced by the model's own signals.
    RowListModelBase* template_rows_model() { return &template_rows_; }
    RowListModelBase* account_rows_model() { return &account_rows_; }
    RowListModelBase* text_tokens_model() { return &text_tokens_; }
    // Runs once, in the constructor; a second call would connect everything again and emit each
    // derived signal twice.
    void connect_derived();

    bool account_editor_open_ = false;
    // Indexed by template_kind: 0 photos, 1 video, 2 audio.
    RowListModel<templates::TemplateRowValue> template_rows_;
    // Its count and data signals also refresh the three selection flags.
    RowListModel<AccountRowValue> account_rows_;
    RowListModel<TextTokenValue> text_tokens_;
};

}  // namespace reelwarden::ui::preferences
