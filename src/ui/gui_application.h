#pragma once
// The application object of the window toolkit, made ready with the platform's display and the way its
// windows are drawn.
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <string>

namespace reelwarden::ui {

// Receives the reason the platform could not be made ready; must not return.
using PlatformFailure = std::function<void(const std::string& reason)>;

// Qt cannot report a missing or unusable display: it ends the process from inside the constructor.
// While the object is being made, that end becomes a call of `on_failure` with Qt's own messages.
std::unique_ptr<QGuiApplication> make_gui_application(int& argc, char** argv, PlatformFailure on_failure);

}  // namespace reelwarden::ui
