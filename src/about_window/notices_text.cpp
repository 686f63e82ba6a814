/*
 * Builds the plain-text notices in two passes, first the fixed entries and then the component
 * licences, and writes them to a file.
 */
#include "about_window/notices_text.h"

#include <fmt/format.h>

#include "base/text.h"
#include "platform/file_ops.h"

namespace reelwarden::about_window {
namespace {

const std::string separator = std::string(78, '=') + "\n";

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

}  // namespace

std::string build_notices_text(const std::vector<LicenceEntry>& entries, const LicenceNotices& notices) {
    std::string out;
    for (const LicenceEntry& entry : entries) {
        // These texts come from `notices` in the second pass, where each one stands beside the
        // components that carry it.
        if (entry.kind == LicenceEntryKind::ComponentLicence) continue;
        out += separator;
        out += fmt::format("{} \u2014 {}\n", entry.name, entry.licence);
        out += separator;
        out += "\n";
        // Trailing white space is cut and two line feeds added, so one blank line follows however
        // the text ended. The text's own line breaks stay, unlike in the detail pane.
        out += base::text::trim_end(entry.text);
        out += "\n\n";
        if (entry.id == toolkit_id)
            out += fmt::format("{} packages: {}\n\n", toolkit_name, joined(notices.toolkit_components));
    }
    out += separator;
    out += fmt::format("{}\n", libraries_label);
    out += separator;
    out += "\n";
    // A licence with several texts gets one block per text, under the same name and id.
    for (const Licence& licence : notices.licences) {
        for (const LicenceText& text : licence.texts) {
            out += fmt::format("--- {} ({}) ---\nUsed by: {}\n\n", licence.name, licence.id, joined(text.components));
            out += base::text::trim_end(text.text);
            out += "\n\n";
        }
    }
    return out;
}

std::expected<void, std::string> write_notices_file(const std::filesystem::path& file, std::string_view text) {
    return platform::replace_file_durably(file, text);
}

}  // namespace reelwarden::about_window
