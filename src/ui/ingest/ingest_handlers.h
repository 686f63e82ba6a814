#pragma once
// Window callbacks that reach the Ingest window's controller, or one of its parts, only while it exists.
#include <functional>
#include <memory>
#include <type_traits>

#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {

template <class Method>
auto weakly(const std::weak_ptr<IngestUi>& self, Method method) {
    return [self, method](auto... args) {
        using Result = std::invoke_result_t<Method, IngestUi&, decltype(args)...>;
        if (const auto alive = self.lock()) return std::invoke(method, *alive, args...);
        if constexpr (!std::is_void_v<Result>) return Result{};
    };
}

// `part` picks the part of the controller that `method` belongs to.
template <class Part, class Method>
auto weakly(const std::weak_ptr<IngestUi>& self, Part& (IngestUi::*part)(), Method method) {
    return weakly(self,
                  [part, method](IngestUi& ui, auto... args) { return std::invoke(method, (ui.*part)(), args...); });
}

}  // namespace reelwarden::ui::ingest
