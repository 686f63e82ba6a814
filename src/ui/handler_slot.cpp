/*
 * Keeps two kinds of list: each state's slots, filled as the slots are constructed, and the states
 * alive in the whole process, which a state joins in its constructor and leaves in its destructor
 * under one mutex.
 */
#include "ui/handler_slot.h"

#include <mutex>

#include "base/logging.h"

namespace reelwarden::ui {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const HandlerSlots*> alive;
};

// Made at the first call, so a state constructed during static initialisation finds it ready.
Registry& registry() {
    static Registry states;
    return states;
}

}  // namespace

HandlerSlotBase::HandlerSlotBase(HandlerSlots& owner, const char* name) : owner_(owner), name_(name) {
    owner.slots_.push_back(this);
}

void HandlerSlotBase::report_unset() const {
    base::logging::get("reelwarden::ui")
        ->warn("{}.{} is not connected: the window's request does nothing", owner_.state(), name_);
}

HandlerSlots::HandlerSlots(const char* state) : state_(state) {
    Registry& states = registry();
    std::lock_guard lock(states.mutex);
    states.alive.push_back(this);
}

HandlerSlots::~HandlerSlots() {
    Registry& states = registry();
    std::lock_guard lock(states.mutex);
    std::erase(states.alive, this);
}

std::vector<const HandlerSlots*> HandlerSlots::alive() {
    Registry& states = registry();
    std::lock_guard lock(states.mutex);
    // A copy made under the lock; it does not keep the states alive.
    return states.alive;
}

}  // namespace reelwarden::ui
