#pragma once
// One character's ASCII class and case, for every character type the code holds: bytes, UTF-16 and code
// points. Every other character is neither letter nor digit and keeps its case.
#include <concepts>

namespace reelwarden::base::ascii {
template <std::integral Char>
constexpr bool is_upper(Char c) {
    return c >= 'A' && c <= 'Z';
}
template <std::integral Char>
constexpr bool is_lower(Char c) {
    return c >= 'a' && c <= 'z';
}
template <std::integral Char>
constexpr bool is_letter(Char c) {
    return is_upper(c) || is_lower(c);
}
template <std::integral Char>
constexpr bool is_digit(Char c) {
    return c >= '0' && c <= '9';
}
template <std::integral Char>
constexpr bool is_alphanumeric(Char c) {
    return is_letter(c) || is_digit(c);
}
template <std::integral Char>
constexpr Char lower(Char c) {
    return is_upper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}
template <std::integral Char>
constexpr Char upper(Char c) {
    return is_lower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}
}  // namespace reelwarden::base::ascii
