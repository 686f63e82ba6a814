#pragma once
// The keys the windows hand their controllers, by the text QML gives them.
#include <QString>

#include <optional>

namespace reelwarden::ui {

// Whether `key` is the key of `letter` (a lower-case ASCII letter), with or without Shift.
bool is_letter(const QString& key, char letter);

// A digit key "0" to "9" as its value; none for any other text.
std::optional<int> digit_of(const QString& key);

}  // namespace reelwarden::ui
