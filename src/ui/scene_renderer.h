#pragma once
// How Qt Quick draws the program's windows: the graphics API it is set to, once, before the first window.

namespace reelwarden::ui {

enum class SceneRenderer {
    users_own,  // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set: Qt follows it
    system,     // the system's graphics API (OpenGL here, Direct3D on Windows)
    software,   // no graphics device: Qt Quick's own software renderer
};

// Sets Qt Quick's graphics API for every window to come (QQuickWindow::setGraphicsApi) and says which
// renderer that leaves: software without a graphics device, else what the user's variables or the system
// choose. Without a graphics device, OpenGL is Mesa emulating a GPU on the processor: its libraries alone
// take longer to load than the main window takes to draw in software, and the pictures gain nothing from it.
SceneRenderer set_quick_graphics_api(bool graphics_device_present);

}  // namespace reelwarden::ui
