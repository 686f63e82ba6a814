#pragma once
// What every window state uses to declare and store its properties.
#include <type_traits>

namespace reelwarden::ui {

// Compare, then store and notify: unchanged values wake no bindings.
template <typename T, typename Signal, typename Owner>
void store(Owner* owner, T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    Q_EMIT(owner->*signal)();
}

}  // namespace reelwarden::ui

// A window state's property, one line each, so that the compiler's messages, a debugger's steps and a
// search for the name land on the property's own line:
//     REELWARDEN_PROPERTY(int, columns, 1);  // the value before the first write
// declares the property `columns`, its field, the getter `columns()`, the setter `set_columns`, which
// stores and notifies only a change (see store), and the notify signal `columns_changed`. The window
// may write it too. What follows the line is public.
#define REELWARDEN_PROPERTY(Type, name, ...)                               \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##_changed) \
    REELWARDEN_PROPERTY_MEMBERS(Type, name, __VA_ARGS__)

// The same for a value only the controller writes: the window reads it.
#define REELWARDEN_READ_ONLY_PROPERTY(Type, name, ...)    \
    Q_PROPERTY(Type name READ name NOTIFY name##_changed) \
    REELWARDEN_PROPERTY_MEMBERS(Type, name, __VA_ARGS__)

// A picture: every write is news, since comparing the pixels would cost more than the repaint.
#define REELWARDEN_PICTURE_PROPERTY(name)                                    \
    Q_PROPERTY(QImage name READ name WRITE set_##name NOTIFY name##_changed) \
private:                                                                     \
    QImage name##_;                                                          \
                                                                             \
public:                                                                      \
    QImage name() const { return name##_; }                                  \
    void set_##name(const QImage& value) {                                   \
        name##_ = value;                                                     \
        Q_EMIT name##_changed();                                             \
    }                                                                        \
    Q_SIGNAL void name##_changed()

// A value worked out from others: the state defines `name()` and emits `name_changed` when an input
// changes. What follows the line is public.
#define REELWARDEN_DERIVED_PROPERTY(Type, name)           \
    Q_PROPERTY(Type name READ name NOTIFY name##_changed) \
public:                                                   \
    Type name() const;                                    \
    Q_SIGNAL void name##_changed()

#define REELWARDEN_PROPERTY_MEMBERS(Type, name, ...)                                                           \
private:                                                                                                       \
    Type name##_ = __VA_ARGS__;                                                                                \
                                                                                                               \
public:                                                                                                        \
    Type name() const { return name##_; }                                                                      \
    void set_##name(const Type& value) {                                                                       \
        ::reelwarden::ui::store(this, name##_, value, &std::remove_pointer_t<decltype(this)>::name##_changed); \
    }                                                                                                          \
    Q_SIGNAL void name##_changed()
