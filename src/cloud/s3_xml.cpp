#include "cloud/s3_xml.h"

#include <fmt/format.h>

namespace reelwarden::cloud {
namespace {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size()) {
        out.append(text.substr(start, found - start));
        out.append(to);
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

std::string xml_unescape(std::string_view text) {
    std::string out = replace_all(text, "&quot;", "\"");
    out = replace_all(out, "&lt;", "<");
    out = replace_all(out, "&gt;", ">");
    return replace_all(out, "&amp;", "&");
}

std::string xml_escape(std::string_view text) {
    std::string out = replace_all(text, "&", "&amp;");
    out = replace_all(out, "<", "&lt;");
    out = replace_all(out, ">", "&gt;");
    return replace_all(out, "\"", "&quot;");
}

std::optional<std::string> xml_tag_text(std::string_view text, std::string_view tag) {
    const std::string open = fmt::format("<{}>", tag);
    const std::string close = fmt::format("</{}>", tag);
    const auto start = text.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const auto from = start + open.size();
    const auto end = text.find(close, from);
    if (end == std::string_view::npos) return std::nullopt;
    return xml_unescape(text.substr(from, end - from));
}

}  // namespace reelwarden::cloud
