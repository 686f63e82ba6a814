/*
 * Matches a key's text against one letter or digit, checking for exactly one character before
 * key[0] is read, so empty text and longer key names simply fail.
 */
#include "ui/key_text.h"

#include "base/ascii.h"

namespace reelwarden::ui {

bool is_letter(const QString& key, char letter) {
    return key.size() == 1 && (key[0] == QLatin1Char(letter) || key[0] == QLatin1Char(base::ascii::upper(letter)));
}

std::optional<int> digit_of(const QString& key) {
    if (key.size() != 1 || key[0] < QLatin1Char('0') || key[0] > QLatin1Char('9')) return std::nullopt;
    return key[0].unicode() - '0';
}

}  // namespace reelwarden::ui
