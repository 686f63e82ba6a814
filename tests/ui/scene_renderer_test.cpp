#include "ui/scene_renderer.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace reelwarden::ui {
namespace {

struct RendererCase {
    std::string what;
    std::optional<std::string> quick_backend, rhi_backend;
    bool graphics_device;
    SceneRenderer chosen;
    QString backend_after;  // the scene graph backend Qt Quick is left with
};

// The user's own setting first, then the machine; only the software case tells Qt anything.
TEST(SceneRendererChoice, FollowsTheUserThenTheMachine) {
    const std::vector<RendererCase> cases{
        {"no graphics device", std::nullopt, std::nullopt, false, SceneRenderer::software, "software"},
        {"a graphics device", std::nullopt, std::nullopt, true, SceneRenderer::system, ""},
        {"the user's backend, no device", "rhi", std::nullopt, false, SceneRenderer::users_own, ""},
        {"the user's graphics API, no device", std::nullopt, "opengl", false, SceneRenderer::users_own, ""},
    };
    for (const RendererCase& each : cases) {
        QQuickWindow::setSceneGraphBackend(QString());
        testing::EnvGuard quick("QT_QUICK_BACKEND", each.quick_backend);
        testing::EnvGuard rhi("QSG_RHI_BACKEND", each.rhi_backend);
        EXPECT_EQ(set_quick_graphics_api(each.graphics_device), each.chosen) << each.what;
        EXPECT_EQ(QQuickWindow::sceneGraphBackend(), each.backend_after) << each.what;
    }
}

}  // namespace
}  // namespace reelwarden::ui
