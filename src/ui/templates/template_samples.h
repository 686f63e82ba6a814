#pragma once
// The path-template editor's global of one window: the token palette and the questions the editor
// parts ask of the template controller. Until the controller installs its handlers every question
// answers its result type's default; installing them raises `revision`, which every binding that
// asks passes along, so bindings made before are evaluated again.
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <functional>

#include "ui/templates/template_row_value.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::templates {

// What the template controller answers; each member may be left empty.
struct TemplateHandlers {
    std::function<TemplatePreviewValue(const TemplateRowValue&, int kind, const QString& project)> preview;
    std::function<QStringList(const TemplateRowValue&, int kind)> preset_names;
    std::function<int(const TemplateRowValue&, int kind)> preset_index;
    std::function<bool(int kind, int index)> has_preset;
    std::function<TemplateRowValue(const TemplateRowValue&, int kind, int index)> load_preset;
    std::function<bool(const TemplateRowValue&, int kind, const QString& name)> save_preset;
    std::function<void(int kind, int index)> delete_preset;
    std::function<QString(const QString& counter)> counter_reset_text;
    std::function<QString(const QString& text, int position, const QString& token)> insert_token;
    std::function<QString(const TemplateRowValue&)> skip_rules_error;
};

class TemplateSamples : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision WRITE set_revision NOTIFY revision_changed)
    Q_PROPERTY(QList<reelwarden::ui::templates::TokenEntry> tokens READ tokens NOTIFY tokens_changed)
public:
    explicit TemplateSamples(QObject* parent) : QObject(parent) {}
    static TemplateSamples* create(QQmlEngine* qml, QJSEngine*) { return &window_global<TemplateSamples>(*qml); }

    int revision() const { return revision_; }
    void set_revision(int value);
    // One step on; past the largest int it starts again at 0, so bindings never stop refreshing.
    Q_INVOKABLE void raise_revision();

    QList<TokenEntry> tokens() const { return tokens_; }
    // Installs the palette and the handlers, then raises `revision`.
    void install(QList<TokenEntry> tokens, TemplateHandlers handlers);

    // `revision` is passed only so that bindings depend on it; the answers never use it.
    Q_INVOKABLE reelwarden::ui::templates::TemplatePreviewValue preview(
        const reelwarden::ui::templates::TemplateRowValue& row, int kind, const QString& project, int revision) const;
    Q_INVOKABLE QStringList preset_names(const reelwarden::ui::templates::TemplateRowValue& row, int kind,
                                         int revision) const;
    Q_INVOKABLE int preset_index(const reelwarden::ui::templates::TemplateRowValue& row, int kind, int revision) const;
    Q_INVOKABLE bool has_preset(int kind, int index, int revision) const;
    Q_INVOKABLE reelwarden::ui::templates::TemplateRowValue load_preset(
        const reelwarden::ui::templates::TemplateRowValue& row, int kind, int index) const;
    // Whether a preset was stored: a name of blanks only stores nothing.
    Q_INVOKABLE bool save_preset(const reelwarden::ui::templates::TemplateRowValue& row, int kind,
                                 const QString& name) const;
    Q_INVOKABLE void delete_preset(int kind, int index) const;
    Q_INVOKABLE QString counter_reset_text(const QString& counter) const;
    // `position` is a Qt (UTF-16) position in `text`.
    Q_INVOKABLE QString insert_token(const QString& text, int position, const QString& token) const;
    Q_INVOKABLE QString skip_rules_error(const reelwarden::ui::templates::TemplateRowValue& row, int revision) const;

Q_SIGNALS:
    void revision_changed();
    void tokens_changed();

private:
    int revision_ = 0;
    QList<TokenEntry> tokens_;
    TemplateHandlers handlers_;
};

}  // namespace reelwarden::ui::templates
