#pragma once
// A real window of the program's kind for dialog tests: made by a WindowHost, so it has an engine
// of its own with the module's Theme, and shown.
#include <QQuickWindow>
#include <QUrl>

#include <memory>

#include "support/gui_application.h"
#include "support/test_support.h"
#include "ui/style_palette.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

class DialogWindow {
public:
    explicit DialogWindow(int scheme = 2) {
        // Offscreen windows have no GPU to draw with; the choice is made once, before any window.
        static const bool software = [] {
            if (!QCoreApplication::instance()) gui_application();
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)software;
        const auto file = dir_ / "Owner.qml";
        write_file(file,
                   "import QtQuick\nimport QtQuick.Window\nimport Reelwarden\n"
                   "Window { width: 900; height: 640; visible: true; color: Theme.window_background }\n");
        host_ = std::make_unique<ui::WindowHost>(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        host_->global<ui::StylePalette>().set_color_scheme(scheme);
        auto made = host_->window();
        if (made)
            window_ = *made;
        else
            error_ = made.error();
    }
    QQuickWindow* window() const { return window_; }
    const std::string& error() const { return error_; }
    ui::WindowHost& host() { return *host_; }

private:
    TempDir dir_;
    std::unique_ptr<ui::WindowHost> host_;
    QQuickWindow* window_ = nullptr;
    std::string error_;
};

}  // namespace reelwarden::testing
