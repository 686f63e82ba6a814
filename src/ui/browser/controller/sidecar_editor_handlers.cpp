// The loupe's sidecar editor handlers: each runs the controller's operation while it exists; an answer
// without the controller is the text unchanged, or whether the text would have been taken as keywords.
#include "browser/editor_rules.h"
#include "ui/browser/controller/browser_handlers.h"

namespace reelwarden::ui::browser {

// The loupe window's callbacks keep only a weak hold on the controller, so registering them does
// not extend its life. Two of them return an answer and therefore lock the pointer themselves; the
// others have nothing to return and go through weak_handler.
void register_editor_callbacks(const std::shared_ptr<App>& app) {
    LoupeWindowState& loupe = app->loupe_window();
    const std::weak_ptr<App> weak = app;
    loupe.on_field_edited = weak_handler(app, [](App& a, int row, const QString& text) {
        // Typing and accepting differ only in the last argument. In
        // SidecarEditorController::set_field_value, false updates the edited row alone and true
        // publishes all rows again.
        a.set_field_value(row, text.toStdString(), false);
    });
    loupe.on_field_accepted = weak_handler(app, [](App& a, int row, const QString& text) {
        a.set_field_value(row, text.toStdString(), true);
    });
    loupe.on_formatted_field_value = [weak](int row, const QString& text) {
        const auto alive = weak.lock();
        // The lock is held in a local variable for the whole expression, so the controller cannot
        // go away between the test and the call.
        return alive ? QString::fromStdString(alive->filter_field_input(row, text.toStdString())) : text;
    };
    loupe.on_keywords_entered = weak_handler(app, [](App& a, int row, const QString& text) {
        a.add_keywords(row, text.toStdString());
    });
    loupe.on_keyword_text_edited = [weak](int row, const QString& text) {
        const auto alive = weak.lock();
        // With the controller, a true answer also means the keywords were handed over to be added;
        // the fallback only applies the same rule and adds nothing.
        return alive ? alive->keyword_text(row, text.toStdString()) : rules::takes_keywords(text.toStdString());
    };
    loupe.on_keyword_suggestion_added = weak_handler(app, [](App& a, int row, int index) { a.pick_suggestion(row, index); });
    loupe.on_keyword_removed = weak_handler(app, [](App& a, int row, int index) { a.remove_keyword(row, index); });
    loupe.on_field_group_toggled = weak_handler(app, [](App& a, int row) { a.toggle_field_group(row); });
    loupe.on_copy_fields = weak_handler(app, [](App& a) { a.copy_fields(); });
    loupe.on_paste_fields = weak_handler(app, [](App& a) { a.paste_fields(); });
    loupe.on_revert_edits = weak_handler(app, [](App& a) { a.revert_fields(); });
    loupe.on_save_metadata = weak_handler(app, [](App& a) { a.save_metadata_edits(); });
    loupe.on_save_metadata_to_selected = weak_handler(app, [](App& a) { a.save_to_all_selected(); });
    loupe.on_side_tab_changed = weak_handler(app, [](App& a, int tab) { a.on_side_tab(tab); });
}

}  // namespace reelwarden::ui::browser
