/*
 * Copies text byte by byte, swapping the characters that XML would read differently for
 * references.
 */
#include "base/xml_escape.h"

namespace reelwarden::base {

std::string xml_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\r': out += "&#13;"; break;
            // Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
            default: out += c;
        }
    }
    return out;
}

}  // namespace reelwarden::base
