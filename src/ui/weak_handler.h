#pragma once
// A window's request turned into an operation on a controller held by shared pointer, while it exists.
#include <memory>

namespace reelwarden::ui {

// A handler that runs `operation` on the owner's object while it exists; it holds only a weak reference.
template <class Owner, class Operation>
auto weak_handler(const std::shared_ptr<Owner>& owner, Operation operation) {
    return [weak = std::weak_ptr<Owner>(owner), operation](auto... args) {
        if (const auto alive = weak.lock()) operation(*alive, args...);
    };
}

}  // namespace reelwarden::ui
