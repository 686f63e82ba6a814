// The loupe's sidecar editor handlers: each runs the controller's operation while it exists; an answer
// without the controller is the text unchanged, or whether the text would have been taken as keywords.
#include "browser_window/editor_rules.h"
#include "desktop/qt_text.h"
#include "ui/browser/browser_handlers.h"
#include "ui/loupe/loupe_choices.h"

namespace reelwarden::ui::browser {

// Wires the loupe window's callbacks to the sidecar editor, which each one reaches through the
// browser controller instead of capturing this object. The callbacks hold the controller weakly,
// so the window state that stores them does not keep it alive. Text crosses as UTF-8 on its way in
// and is turned back into a QString only where an answer is shown.
void SidecarEditorController::install_handlers(const std::shared_ptr<BrowserController>& app) {
    loupe::LoupeWindowState& loupe = window();
    const std::weak_ptr<BrowserController> weak = app;
    loupe.on_field_edited = weak_handler(app, [](BrowserController& a, int row, const QString& text) {
        a.sidecar_editor().set_field_value(row, desktop::utf8_text(text), false);
    });
    // Differs from the edit handler above only in the last argument: an accepted value asks for
    // the full refresh, while text still being typed does not.
    loupe.on_field_accepted = weak_handler(app, [](BrowserController& a, int row, const QString& text) {
        a.sidecar_editor().set_field_value(row, desktop::utf8_text(text), true);
    });
    // This callback owes the window an answer, so it locks the weak pointer itself and holds the
    // controller for the length of the call.
    loupe.on_formatted_field_value = [weak](int row, const QString& text) {
        const auto alive = weak.lock();
        return alive ? desktop::qt_text(alive->sidecar_editor().filter_field_input(row, desktop::utf8_text(text)))
                     : text;
    };
    loupe.on_keywords_entered = weak_handler(app, [](BrowserController& a, int row, const QString& text) {
        a.sidecar_editor().add_keywords(row, desktop::utf8_text(text));
    });
    loupe.on_keyword_text_edited = [weak](int row, const QString& text) {
        const auto alive = weak.lock();
        return alive ? alive->sidecar_editor().keyword_text(row, desktop::utf8_text(text))
                     : rules::takes_keywords(desktop::utf8_text(text));
    };
    // The index is a place in the suggestions last sent to the window, whose raw texts the editor
    // keeps in the same order.
    loupe.on_keyword_suggestion_added = weak_handler(
        app, [](BrowserController& a, int row, int index) { a.sidecar_editor().pick_suggestion(row, index); });
    loupe.on_keyword_removed = weak_handler(
        app, [](BrowserController& a, int row, int index) { a.sidecar_editor().remove_keyword(row, index); });
    loupe.on_field_group_toggled = weak_handler(
        app, [](BrowserController& a, int row) { a.sidecar_editor().toggle_field_group(row); });
    loupe.on_copy_fields = weak_handler(app, [](BrowserController& a) { a.sidecar_editor().copy_fields(); });
    loupe.on_paste_fields = weak_handler(app, [](BrowserController& a) { a.sidecar_editor().paste_fields(); });
    loupe.on_revert_edits = weak_handler(app, [](BrowserController& a) { a.sidecar_editor().revert_fields(); });
    // The result of the save is dropped here, as the window's callback returns nothing.
    loupe.on_save_metadata = weak_handler(app, [](BrowserController& a) { a.sidecar_editor().save_metadata_edits(); });
    loupe.on_save_metadata_to_selected = weak_handler(
        app, [](BrowserController& a) { a.sidecar_editor().save_to_all_selected(); });
    // The window knows its tabs by number; the table turns that number into the optional tab that
    // on_side_tab takes.
    loupe.on_side_tab = weak_handler(
        app, [](BrowserController& a, int tab) { a.sidecar_editor().on_side_tab(loupe::side_tab_indices.at(tab)); });
}

}  // namespace reelwarden::ui::browser
