#pragma once
// What a window asks of its controller: one stored handler per request, set by the controller and run
// by the window's state. A request that no handler answers logs a warning naming it, so a control the
// program never connected is never silently nothing. Each state lists its slots, so that a test can
// name those that start-up leaves unset.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace reelwarden::ui {

class HandlerSlots;

class HandlerSlotBase {
public:
    HandlerSlotBase(HandlerSlots& owner, const char* name);
    HandlerSlotBase(const HandlerSlotBase&) = delete;
    HandlerSlotBase& operator=(const HandlerSlotBase&) = delete;

    const char* name() const { return name_; }  // the member's name: "on_show_info"
    virtual bool is_set() const = 0;

protected:
    ~HandlerSlotBase() = default;
    // The warning of a request that nothing answers.
    void report_unset() const;

private:
    const HandlerSlots& owner_;
    const char* name_;
};

// The handler slots of one window state, in the order they are declared; lives as long as the state.
class HandlerSlots {
public:
    explicit HandlerSlots(const char* state);  // the state's class name: "BrowserState"
    ~HandlerSlots();
    HandlerSlots(const HandlerSlots&) = delete;
    HandlerSlots& operator=(const HandlerSlots&) = delete;

    const char* state() const { return state_; }
    const std::vector<const HandlerSlotBase*>& members() const { return slots_; }

    // The slots of every window state alive now, in the order the states were made.
    static std::vector<const HandlerSlots*> alive();

private:
    friend class HandlerSlotBase;
    const char* state_;
    std::vector<const HandlerSlotBase*> slots_;
};

template <typename Signature>
class HandlerSlot;

template <typename R, typename... Params>
class HandlerSlot<R(Params...)> final : public HandlerSlotBase {
public:
    using HandlerSlotBase::HandlerSlotBase;

    template <typename Handler>
    requires std::is_constructible_v<std::function<R(Params...)>, Handler> HandlerSlot& operator=(Handler&& handler) {
        handler_ = std::forward<Handler>(handler);
        return *this;
    }
    HandlerSlot& operator=(std::nullptr_t) {
        handler_ = nullptr;
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(handler_); }
    bool is_set() const override { return static_cast<bool>(handler_); }

    // Without a handler only the warning: nothing happens, and a result is its type's default.
    template <typename... Args>
    R operator()(Args&&... args) const {
        if (handler_) return handler_(std::forward<Args>(args)...);
        report_unset();
        if constexpr (!std::is_void_v<R>) return R();
    }
    // The same, answering `neutral` without a handler.
    template <typename Neutral, typename... Args>
    R call_or(Neutral&& neutral, Args&&... args) const {
        if (handler_) return handler_(std::forward<Args>(args)...);
        report_unset();
        return std::forward<Neutral>(neutral);
    }

private:
    std::function<R(Params...)> handler_;
};

}  // namespace reelwarden::ui

// The list of a window state's handler slots, declared right after Q_OBJECT, before the first slot.
#define REELWARDEN_HANDLER_SLOTS(State)                                                    \
public:                                                                                    \
    const ::reelwarden::ui::HandlerSlots& handler_slots() const { return handler_slots_; } \
                                                                                           \
private:                                                                                   \
    ::reelwarden::ui::HandlerSlots handler_slots_{#State};

// A handler slot of the window state being declared.
#define REELWARDEN_HANDLER(name, ...) \
    ::reelwarden::ui::HandlerSlot<__VA_ARGS__> name { handler_slots_, #name }
