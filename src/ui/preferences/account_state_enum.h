#pragma once
// Where an account of the Cloud page stands as QML names it (`AccountState.CheckFailed`).
#include <QObject>
#include <QQmlEngine>

#include "preferences_window/cloud_accounts.h"

namespace reelwarden::ui::preferences::account_state_enum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AccountState)

// NotConnected covers an account being connected.
enum AccountState { NotConnected, Connected, CheckFailed };
Q_ENUM_NS(AccountState)

constexpr AccountState of(preferences_window::AccountStatus::State state) {
    switch (state) {
        case preferences_window::AccountStatus::State::NotConnected: break;
        case preferences_window::AccountStatus::State::Connected: return Connected;
        case preferences_window::AccountStatus::State::CheckFailed: return CheckFailed;
    }
    return NotConnected;
}

}  // namespace reelwarden::ui::preferences::account_state_enum
