#pragma once
// The system's Unicode tables: character classes and one-to-one case mappings, whatever the process locale.

namespace reelwarden::platform {

bool is_alphanumeric(char32_t c);  // alphabetic or numeric
bool is_space(char32_t c);
bool is_lower(char32_t c);
char32_t to_lower(char32_t c);
char32_t to_upper(char32_t c);

}  // namespace reelwarden::platform
