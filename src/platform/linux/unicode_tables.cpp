#include "platform/unicode_tables.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace reelwarden::platform {
namespace {

// The C library's Unicode tables through a UTF-8 locale of our own, whatever the process locale is.
locale_t utf8_locale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return made ? made : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

}  // namespace

bool is_alphanumeric(char32_t c) { return iswalnum_l(static_cast<wint_t>(c), utf8_locale()) != 0; }

bool is_space(char32_t c) { return iswspace_l(static_cast<wint_t>(c), utf8_locale()) != 0; }

bool is_lower(char32_t c) { return iswlower_l(static_cast<wint_t>(c), utf8_locale()) != 0; }

char32_t to_lower(char32_t c) { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8_locale())); }

char32_t to_upper(char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8_locale())); }

}  // namespace reelwarden::platform
