/*
 * Keeps one WindowGlobals object per QML engine and gives QML and C++ the same state records
 * through it. Each `create` function asks window_globals for the engine's object, which is found
 * among the engine's children or made there on first request, and returns the address of one of
 * its members. The engine is thus both the key of the lookup and the parent that deletes the
 * object, and the records go with it.
 */
#include "ui/window_globals.h"

#include <QQmlEngine>

namespace reelwarden::ui {
// The engine hands these records to QML as singletons but must not delete them: they are members.
WindowGlobals::WindowGlobals(QObject* parent)
    : QObject(parent),
      style_palette_(this),
      theme_(style_palette_, this),
      uploads_panel_(this),
      browser_(this),
      cell_playback_(this),
      template_samples_(this),
      ingest_(this),
      metadata_template_dialog_(this),
      browser_window_(this),
      preferences_(this),
      loupe_(this) {
    for (QObject* record : std::initializer_list<QObject*>{
             &style_palette_, &theme_, &uploads_panel_, &browser_, &cell_playback_, &template_samples_, &ingest_,
             &metadata_template_dialog_, &browser_window_, &preferences_, &loupe_})
        QJSEngine::setObjectOwnership(record, QJSEngine::CppOwnership);
}

WindowGlobals& window_globals(QQmlEngine& engine) {
    // The parent passed to the constructor below is what lets the next call find this object here,
    // so an object made without it would be built anew on each request.
    if (auto* existing = engine.findChild<WindowGlobals*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
    return *new WindowGlobals(&engine);
}

uploads::UploadsPanelState* uploads::UploadsPanelState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_globals(*qml).uploads_panel();
}
browser::BrowserState* browser::BrowserState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_globals(*qml).browser();
}
browser::CellPlaybackState* browser::CellPlaybackState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_globals(*qml).cell_playback();
}
loupe::LoupeWindowState* loupe::LoupeWindowState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_globals(*qml).loupe();
}
templates::TemplateSamples* templates::TemplateSamples::create(QQmlEngine* qml, QJSEngine*) {
    return &window_globals(*qml).template_samples();
}

}  // namespace reelwarden::ui
