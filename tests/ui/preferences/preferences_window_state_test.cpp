/*
 * Exercises PreferencesWindowState alone, without a window or controller: setters and row models
 * go in, and derived texts, flags and change signals are read back. Signal spies are set up before
 * the changes they count, because a derived property that changes without its signal would leave a
 * bound view stale. Actions leave the object through optional handler functions, which the tests
 * fill in or leave empty.
 */
#include "ui/preferences/preferences_window_state.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace reelwarden::ui::preferences {
namespace {

TEST(PreferencesWindowState, PageTitleFollowsThePage) {
    PreferencesWindowState state(nullptr);
    QSignalSpy title(&state, &PreferencesWindowState::page_title_changed);
    struct Case {
        int page;
        QString title;
    };
    // Pages run from 0 to 7; an index outside that range gives an empty title instead of reading
    // past the list.
    for (const Case& c :
         {Case{0, "General"}, Case{6, "Files and cache"}, Case{7, "Color Profiles"}, Case{8, ""}, Case{-1, ""}}) {
        state.set_selected_page(c.page);
        EXPECT_EQ(state.page_title(), c.title) << c.page;
    }
    // Five assignments give four signals. The step from 8 to -1 signals too although both titles
    // are empty: the signal follows the page, not the text.
    EXPECT_EQ(title.count(), 4);  // the first page was already 0
    // The name in the page list is spelled with an ampersand, while the title of the same page
    // spells the word out.
    EXPECT_EQ(state.page_names()[6], "Files & cache");
}

TEST(PreferencesWindowState, ChecksumsAreRequiredByVerificationOrAscMhl) {
    PreferencesWindowState state(nullptr);
    QSignalSpy required(&state, &PreferencesWindowState::checksums_required_changed);
    struct Case {
        int verification;
        bool include_logs;
        int log_format;
        bool expected;
    };
    // Checksums are needed when verification is not 0, or when logs are included in format 0. So
    // {0, true, 1} needs none, because that format does not call for them, and {0, false, 0} needs
    // none, because no logs are written.
    for (const Case& c : {Case{0, false, 0, false}, Case{0, true, 0, true}, Case{0, true, 1, false},
                          Case{1, false, 1, true}, Case{2, false, 0, true}}) {
        state.set_verification(c.verification);
        state.set_include_logs(c.include_logs);
        state.set_log_format(c.log_format);
        EXPECT_EQ(state.checksums_required(), c.expected) << c.verification << c.include_logs << c.log_format;
    }
    EXPECT_GT(required.count(), 0);
}

TEST(PreferencesWindowState, SelectionIsValidOnlyOverAnExistingRow) {
    PreferencesWindowState state(nullptr);
    QSignalSpy selection(&state, &PreferencesWindowState::has_selection_changed);
    // The index may be set before its row exists. It is kept, and becomes a selection once the
    // rows reach that far.
    state.set_selected_account(1);
    EXPECT_FALSE(state.has_selection());
    state.account_rows().set_rows(
        {AccountRowValue{"a", "a", "Not connected", 0, false}, AccountRowValue{"b", "b", "Connected", 1, true}});
    EXPECT_TRUE(state.has_selection());
    EXPECT_TRUE(state.selected_connected());
    // One row is left, so index 1 now points past the end, and the connected flag must fall
    // together with the selection.
    state.account_rows().set_rows({AccountRowValue{"a", "a", "Not connected", 0, false}});
    EXPECT_FALSE(state.has_selection());
    EXPECT_FALSE(state.selected_connected());
    // The value flips just twice, to true and back, but at least three signals are expected:
    // setting the index reports a change as well.
    EXPECT_GE(selection.count(), 3);
}

TEST(PreferencesWindowState, TheSelectedAccountsCheckIsSeenWhenItsRowChanges) {
    PreferencesWindowState state(nullptr);
    state.account_rows().set_rows({AccountRowValue{"a", "a", "Not connected", 0, false}});
    state.set_selected_account(0);
    QSignalSpy checking(&state, &PreferencesWindowState::selected_checking_changed);
    EXPECT_FALSE(state.selected_checking());
    // The number in the row stays 0 and only the status text differs, so the running check is
    // recognised by that text. The model's row change has to raise the signal, as the selected
    // index does not move.
    state.account_rows().set_row(0, AccountRowValue{"a", "a", "Connecting…", 0, false});
    EXPECT_TRUE(state.selected_checking());
    EXPECT_GE(checking.count(), 1);
    state.account_rows().set_row(0, AccountRowValue{"a", "a", "the keys don't give access to this bucket", 2, false});
    EXPECT_FALSE(state.selected_checking());
    // No row 3 exists; this has to read as "not checking".
    state.set_selected_account(3);
    EXPECT_FALSE(state.selected_checking());
}

TEST(PreferencesWindowState, AccountEditorTexts) {
    PreferencesWindowState state(nullptr);
    state.set_credential_store_name("system keyring");
    state.set_selected_provider(1);
    // One secret has several wordings: the noun goes into running sentences such as the footer
    // note, the field label into the empty field's placeholder.
    state.set_secret_noun("application key");
    state.set_secret_label("Application key");
    state.set_secret_field_label("Secret application key");
    EXPECT_EQ(state.account_title(), "Backblaze B2");
    EXPECT_EQ(state.account_subtitle(), "Connect to Backblaze B2 by entering your credentials.");
    // A new account's secret field names the secret, not the key id's companion label.
    EXPECT_EQ(state.account_secret_placeholder(), "Secret application key");
    EXPECT_EQ(state.account_footer_note(),
              "The application key is stored in the system keyring. Connect checks the account when you need it.");
    EXPECT_EQ(state.key_store_sentence(), "Keys are stored in the system keyring, never in settings.json.");
    // For an existing account the secret may stay empty, so the subtitle and the placeholder
    // change to say that it is kept.
    state.set_editing_existing_account(true);
    EXPECT_EQ(state.account_subtitle(), "Change the account; leave the application key empty to keep it.");
    EXPECT_EQ(state.account_secret_placeholder(), "Unchanged");
    // No provider has this index, and the title is empty.
    state.set_selected_provider(9);
    EXPECT_EQ(state.account_title(), "");
}

TEST(PreferencesWindowState, SaveNeedsAddressBucketKeyIdAndANewAccountsSecret) {
    PreferencesWindowState state(nullptr);
    QSignalSpy enabled(&state, &PreferencesWindowState::account_save_enabled_changed);
    // The fields are tested for being non-empty, without trimming: a bare scheme and a single
    // space count as filled. The missing secret is all that blocks saving here.
    state.set_account_endpoint("https://");
    state.set_account_bucket(" ");
    state.set_account_key_id("k");
    EXPECT_FALSE(state.account_save_enabled());
    state.set_account_secret("s");
    EXPECT_TRUE(state.account_save_enabled());
    state.set_account_secret("");
    // With the secret emptied again, saving is possible only because the account already exists
    // and keeps its stored secret.
    state.set_editing_existing_account(true);
    EXPECT_TRUE(state.account_save_enabled());
    state.set_account_bucket("");
    EXPECT_FALSE(state.account_save_enabled());
    EXPECT_GE(enabled.count(), 3);
}

TEST(PreferencesWindowState, ClosingTheEditorForgetsTheTypedSecret) {
    PreferencesWindowState state(nullptr);
    state.set_account_editor_open(true);
    state.set_account_secret("hunter2");
    // Closing must wipe the field, so that a secret typed for one account does not turn up when
    // the editor is opened next.
    state.set_account_editor_open(false);
    EXPECT_EQ(state.account_secret(), "");
    EXPECT_FALSE(state.account_editor_open());
}

TEST(PreferencesWindowState, LineCountAndMemoryText) {
    PreferencesWindowState state(nullptr);
    EXPECT_EQ(state.text_line_count(), 3);
    // The choice is an index, not a count: choice 0 means one line.
    state.set_cell_lines_choice(0);
    EXPECT_EQ(state.text_line_count(), 1);
    struct Case {
        int percent, memory;
        QString text;
    };
    // The amount is rounded to the nearest megabyte, with halves going up: 20% of 16384 is 3276.8
    // and shows as 3277, 50% of 3 is 1.5 and shows as 2.
    for (const Case& c : {Case{20, 16384, "20%, 3277 MB"}, Case{0, 8192, "0%, 0 MB"}, Case{100, 8192, "100%, 8192 MB"},
                          Case{50, 3, "50%, 2 MB"}}) {
        state.set_memory_percent(c.percent);
        state.set_physical_memory_mb(c.memory);
        EXPECT_EQ(state.memory_text(), c.text);
    }
}

TEST(PreferencesWindowState, RequestsReachTheirHandlers) {
    PreferencesWindowState state(nullptr);
    // Calling an empty std::function would throw, so the state has to test for a handler first.
    state.reset_to_defaults(3);  // no handler: nothing happens
    int page = -1;
    state.on_reset_to_defaults = [&](int p) { page = p; };
    state.reset_to_defaults(6);
    EXPECT_EQ(page, 6);
    // A request that returns a value answers with an empty string while it has no handler.
    EXPECT_EQ(state.text_line_preview("{scene}", 1), "");
    // Appending the kind to the line shows that both arguments arrive, in their order.
    state.on_text_line_preview = [](const QString& line, int kind) { return line + QString::number(kind); };
    EXPECT_EQ(state.text_line_preview("x", 2), "x2");
}

TEST(PreferencesWindowState, TransferNotesFollowTheirSettings) {
    PreferencesWindowState state(nullptr);
    QSignalSpy checksum_note(&state, &PreferencesWindowState::checksum_note_changed);
    // A new state has verification switched on, so the note names it as the reason; with
    // verification 0 the note tells where the checksums are stored instead.
    EXPECT_EQ(state.checksum_note(), "Read from the source files; the verification or ASC MHL needs them.");
    state.set_verification(0);
    EXPECT_EQ(state.checksum_note(), "Read from the source files; stored in transfer logs and MHLs.");
    EXPECT_GE(checksum_note.count(), 1);
    EXPECT_EQ(state.paper_trail_note(),
              "In an ascmhl folder in the destination. Transfer logs are always saved on this computer as well.");
    // The first sentence depends on the log format, which decides the folder; the second stays the
    // same for both.
    state.set_log_format(1);
    EXPECT_EQ(state.paper_trail_note(),
              "In a Transfer logs folder in the destination. Transfer logs are always saved on this computer as well.");
}

// Three rows whose folder templates name their kind.
void fill_rows(PreferencesWindowState& state) {
    std::vector<templates::TemplateRowValue> rows;
    // A row's index is its template kind, so this order has to be photos, video, audio.
    for (const char* folder : {"photos", "video", "audio"}) {
        template_editor::TemplateRow row;
        row.folder = folder;
        rows.emplace_back(row);
    }
    state.template_rows().set_rows(rows);
    // The edited template is a copy of the current kind's row. A new state stands at kind 0, so
    // the copy is taken from row 0.
    state.set_edited_template(rows[0]);
}

TEST(PreferencesWindowState, ChoosingAKindKeepsTheEditAndShowsTheChosenRow) {
    PreferencesWindowState state(nullptr);
    fill_rows(state);
    int edits = 0;
    state.on_setting_edited = [&] { ++edits; };
    // with_folder returns a changed copy, and setting it leaves the row model alone. The edit
    // reaches row 0 when another kind is chosen, which writes the copy back before loading the
    // next row.
    state.set_edited_template(state.edited_template().with_folder("photos/edited"));
    state.choose_template_kind(2);
    EXPECT_EQ(state.template_kind(), 2);
    EXPECT_EQ(state.edited_template().folder(), "audio");
    EXPECT_EQ(state.template_rows().rows()[0].folder(), "photos/edited");
    state.choose_template_kind(0);
    EXPECT_EQ(state.edited_template().folder(), "photos/edited");
    // There is no fourth row, so the editor falls back to a default template instead of keeping
    // the photos one.
    state.choose_template_kind(3);
    EXPECT_EQ(state.edited_template(), templates::TemplateRowValue());
    // Moving between kinds is not an edit and must not report one.
    EXPECT_EQ(edits, 0);
}

TEST(PreferencesWindowState, KindTextsAndMediaTabLines) {
    PreferencesWindowState state(nullptr);
    struct Case {
        int kind;
        QString title, description;
    };
    // A kind of -1 gets the same texts as 2; the texts are never left empty here.
    for (const Case& c : {Case{0, "Photos", "RAW, JPEG and sidecar files."},
                          Case{1, "Video", "Clips with their chapters and sidecar files."},
                          Case{2, "Audio", "Recordings with their takes and tracks."},
                          Case{-1, "Audio", "Recordings with their takes and tracks."}}) {
        state.set_template_kind(c.kind);
        EXPECT_EQ(state.template_kind_title(), c.title) << c.kind;
        EXPECT_EQ(state.template_kind_description(), c.description) << c.kind;
    }
    EXPECT_EQ(PreferencesWindowState::media_tab_line(0, "{year4}/{project}"), "{year4}/{project}");
    // With a folder template that is not empty, kind 1 shows the fixed text in place of the
    // template, where kind 0 shows the line unchanged.
    EXPECT_EQ(PreferencesWindowState::media_tab_line(1, "{year4}/{project}"), "(destination folder)");
    EXPECT_EQ(PreferencesWindowState::media_tab_line(0, ""), "");
}

}  // namespace
}  // namespace reelwarden::ui::preferences
