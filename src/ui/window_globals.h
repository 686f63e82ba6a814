#pragma once
// The global states of one window: every window has its own QML engine, so the module's
// singletons (Theme, StylePalette, BrowserState, ...) exist once per window, and a popup or
// child window made by the same engine shares them with its owner.
#include <QObject>

#include "ui/browser/browser_state.h"
#include "ui/browser/browser_window_state.h"
#include "ui/browser/cell_playback_state.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/ingest/metadata_template_dialog_state.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/preferences/preferences_window_state.h"
#include "ui/style_palette.h"
#include "ui/templates/template_samples.h"
#include "ui/theme.h"
#include "ui/uploads/uploads_panel_state.h"

class QQmlEngine;

namespace reelwarden::ui {

class WindowGlobals : public QObject {
    Q_OBJECT
public:
    explicit WindowGlobals(QObject* parent = nullptr);

    StylePalette& style_palette() { return style_palette_; }
    Theme& theme() { return theme_; }
    uploads::UploadsPanelState& uploads_panel() { return uploads_panel_; }
    browser::BrowserState& browser() { return browser_; }
    browser::CellPlaybackState& cell_playback() { return cell_playback_; }
    templates::TemplateSamples& template_samples() { return template_samples_; }
    ingest::IngestWindowState& ingest() { return ingest_; }
    ingest::MetadataTemplateDialogState& metadata_template_dialog() { return metadata_template_dialog_; }
    browser::BrowserWindowState& browser_window() { return browser_window_; }
    preferences::PreferencesWindowState& preferences() { return preferences_; }
    loupe::LoupeWindowState& loupe() { return loupe_; }

    // A ColorScheme (ui/color_scheme_enum.h); from the first write on the window no longer follows the desktop.
    void set_color_scheme(int scheme) { style_palette_.set_color_scheme(scheme); }

private:
    StylePalette style_palette_;
    Theme theme_;
    uploads::UploadsPanelState uploads_panel_;
    browser::BrowserState browser_;
    browser::CellPlaybackState cell_playback_;
    templates::TemplateSamples template_samples_;
    ingest::IngestWindowState ingest_;
    ingest::MetadataTemplateDialogState metadata_template_dialog_;
    browser::BrowserWindowState browser_window_;
    preferences::PreferencesWindowState preferences_;
    loupe::LoupeWindowState loupe_;
};

// The globals of the window that `engine` builds, made on first use and owned by the engine.
WindowGlobals& window_globals(QQmlEngine& engine);

}  // namespace reelwarden::ui
