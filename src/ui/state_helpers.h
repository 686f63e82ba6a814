#pragma once
// What every window state uses to store its properties and to run its controller's handlers.
#include <functional>
#include <utility>

namespace reelwarden::ui {

// Compare, then store and notify: unchanged values wake no bindings.
template <typename T, typename Signal, typename Owner>
void store(Owner* owner, T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    Q_EMIT(owner->*signal)();
}

// Runs a controller's handler; without one nothing happens and a result is its type's default.
template <typename R, typename... Params, typename... Args>
R call(const std::function<R(Params...)>& handler, Args&&... args) {
    if (!handler) return R();
    return handler(std::forward<Args>(args)...);
}

}  // namespace reelwarden::ui
