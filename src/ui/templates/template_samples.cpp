/*
 * Stands between the QML bindings and the installed handlers: each question is forwarded without
 * `revision`, whose change alone makes a binding ask again. Installing stores the handlers first
 * and signals afterwards.
 */
#include "ui/templates/template_samples.h"

#include <limits>

namespace reelwarden::ui::templates {
namespace {

// The handler's answer, or the default of its result while none is installed.
template <typename Handler, typename... Args>
auto ask(const Handler& handler, Args&&... args) -> decltype(handler(std::forward<Args>(args)...)) {
    // Calling an empty std::function throws, so the empty one is answered here: 0 for an int,
    // false for a bool, an empty list or text.
    if (!handler) return {};
    return handler(std::forward<Args>(args)...);
}

}  // namespace

void TemplateSamples::set_revision(int value) {
    if (value == revision_) return;
    revision_ = value;
    Q_EMIT revision_changed();
}

void TemplateSamples::raise_revision() {
    // Adding 1 to the largest int would be undefined signed overflow, hence the test first:
    // 2147483647 goes to 0, 7 to 8.
    set_revision(revision_ == std::numeric_limits<int>::max() ? 0 : revision_ + 1);
}

void TemplateSamples::install(QList<TokenEntry> tokens, TemplateHandlers handlers) {
    // Stored before either signal, as a binding woken by one may ask its question at once and has
    // to reach the new handlers.
    handlers_ = std::move(handlers);
    if (tokens != tokens_) {
        tokens_ = std::move(tokens);
        Q_EMIT tokens_changed();
    }
    // Raised even when the tokens are equal: handlers cannot be compared, so their answers count
    // as new.
    raise_revision();
}

TemplatePreviewValue TemplateSamples::preview(const TemplateRowValue& row, int kind, const QString& project,
                                              int) const {
    return ask(handlers_.preview, row, kind, project);
}
QStringList TemplateSamples::preset_names(const TemplateRowValue& row, int kind, int) const {
    return ask(handlers_.preset_names, row, kind);
}
int TemplateSamples::preset_index(const TemplateRowValue& row, int kind, int) const {
    return ask(handlers_.preset_index, row, kind);
}
bool TemplateSamples::has_preset(int kind, int index, int) const { return ask(handlers_.has_preset, kind, index); }
TemplateRowValue TemplateSamples::load_preset(const TemplateRowValue& row, int kind, int index) const {
    return ask(handlers_.load_preset, row, kind, index);
}
bool TemplateSamples::save_preset(const TemplateRowValue& row, int kind, const QString& name) const {
    return ask(handlers_.save_preset, row, kind, name);
}
// Has its own test because `ask` returns `{}` for an empty handler, which does not compile for a
// void result.
void TemplateSamples::delete_preset(int kind, int index) const {
    if (handlers_.delete_preset) handlers_.delete_preset(kind, index);
}
QString TemplateSamples::counter_reset_text(const QString& counter) const {
    return ask(handlers_.counter_reset_text, counter);
}
QString TemplateSamples::insert_token(const QString& text, int position, const QString& token) const {
    return ask(handlers_.insert_token, text, position, token);
}
QString TemplateSamples::skip_rules_error(const TemplateRowValue& row, int) const {
    return ask(handlers_.skip_rules_error, row);
}

}  // namespace reelwarden::ui::templates
