/*
 * Chooses the renderer in order of precedence, the user's environment variables before the
 * graphics device, and changes Qt's setting only for software.
 */
#include "ui/scene_renderer.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdlib>

namespace reelwarden::ui {

SceneRenderer set_quick_graphics_api(bool graphics_device_present) {
    // Being set is enough, even to an empty value.
    if (std::getenv("QT_QUICK_BACKEND") || std::getenv("QSG_RHI_BACKEND")) return SceneRenderer::users_own;
    if (graphics_device_present) return SceneRenderer::system;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return SceneRenderer::software;
}

}  // namespace reelwarden::ui
