/*
 * Builds the list of licence entries from the collected notices and a few facts about this run.
 * The fixed entries come first, in a set order, followed by one entry for each licence of the
 * bundled components, those covering the most components leading. Each entry starts from one
 * shared helper, and the builders then fill in the fields particular to their kind. Whether FFmpeg
 * is under the GPL decides the application's label and text as well as FFmpeg's own, so all of
 * these take the same input flag.
 */
#include "about_window/licence_entries.h"

#include <fmt/format.h>

#include <algorithm>

#include "about_window/licence_data.h"

namespace reelwarden::about_window {
namespace {

// Sets the fields common to each kind of entry. The title starts as a copy of the name, and a
// builder that wants another one overwrites it afterwards.
LicenceEntry entry(LicenceEntryKind kind, std::string_view id, std::string name, std::string_view licence,
                   std::string text) {
    LicenceEntry e{.kind = kind,
                   .id = std::string(id),
                   .name = std::move(name),
                   .licence = std::string(licence),
                   .text = std::move(text)};
    e.title = e.name;
    return e;
}

// Puts the project's own licence first and the disclaimer last. The GPL explanation and the full
// GPL 3 text go between them only when FFmpeg is under the GPL, matching the condition in
// app_licence_label.
std::string app_text(bool ffmpeg_gpl) {
    std::string text(data::project_licence);
    if (ffmpeg_gpl)
        text += fmt::format(
            "\n\nThis build links FFmpeg built under the GPL, OpenSSL 3 (Apache-2.0) and Qt (LGPL-3.0). "
            "Together they allow a binary of this build to be passed on only under the GNU General Public "
            "License, version 3 or later, which follows.\n\n{}",
            data::gpl3_text);
    text += fmt::format("\n\n{}\n", disclaimer);
    return text;
}

// Finds the toolkit by its component name and returns what follows the first blank, so an entry
// ending in " 6.8.1" gives "6.8.1". The result is empty when the entry has no blank or the toolkit
// is not listed.
std::string toolkit_version(const LicenceNotices& notices) {
    for (const std::string& component : notices.toolkit_components) {
        if (component_name(component) != toolkit_id) continue;
        const auto blank = component.find(' ');
        return blank == std::string::npos ? std::string() : component.substr(blank + 1);
    }
    return {};
}

// Shows the LGPL 3 followed by the GPL 3, whose terms the LGPL builds on. Components keep the
// order of the notices and are not merged, so their number equals the package count in the
// description.
LicenceEntry toolkit_entry(const LicenceNotices& notices) {
    std::string text = fmt::format(
        "{}\n\n{}\n\nComponents that {} itself pulls in (rendering, text, windowing) keep their own licences. "
        "They are listed under {} and in the saved notices file.\n",
        data::lgpl3_text, data::gpl3_text, toolkit_name, libraries_label);
    LicenceEntry e = entry(LicenceEntryKind::Toolkit, toolkit_id,
                           fmt::format("{} {}", toolkit_name, toolkit_version(notices)), "LGPL-3.0-only",
                           std::move(text));
    e.description = fmt::format("Interface toolkit \u00B7 {} packages", notices.toolkit_components.size());
    for (const std::string& component : notices.toolkit_components)
        e.components.emplace_back(component_name(component));
    e.variant = 1;
    return e;
}

// Adds up the components under each text, so one listed under two texts counts twice. The sum
// serves only to order the licences; the count shown comes from component_licence_entry.
std::size_t component_total(const Licence& licence) {
    std::size_t total = 0;
    for (const LicenceText& text : licence.texts) total += text.components.size();
    return total;
}

// The text with the most components, then the shortest, then the last.
const LicenceText* representative_text(const Licence& licence) {
    const LicenceText* best = nullptr;
    for (const LicenceText& candidate : licence.texts) {
        // With texts of 3 components and 900 bytes, 3 and 700, then 2 and 100, the second wins: it
        // ties on components and is shorter, and the third has too few. The <= lets a later text
        // win a full tie.
        if (!best || candidate.components.size() > best->components.size() ||
            (candidate.components.size() == best->components.size() && candidate.text.size() <= best->text.size()))
            best = &candidate;
    }
    return best;
}

LicenceEntry component_licence_entry(const Licence& licence) {
    std::vector<std::string> names;
    for (const LicenceText& text : licence.texts)
        for (const std::string& component : text.components) names.emplace_back(component_name(component));
    // std::unique removes only neighbouring duplicates, so the names have to be sorted first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Null when the licence has no texts; the entry then gets an empty text.
    const LicenceText* shown = representative_text(licence);
    LicenceEntry e = entry(LicenceEntryKind::ComponentLicence, "licence:" + licence.id, licence.id, "",
                           shown ? shown->text : std::string());
    e.title = fmt::format("{} licence", licence.id);
    e.description = fmt::format("{} {}, used under the {} option where a package offers more than one licence.",
                                names.size(), packages_word(names.size()), licence.id);
    e.note = "Each package's own copyright line is kept in the saved notices file.";
    // Read before the names are moved into the entry on the next line, which leaves the vector
    // unspecified.
    e.component_count = names.size();
    e.components = std::move(names);
    return e;
}

}  // namespace

std::string app_licence_label(bool ffmpeg_gpl) { return ffmpeg_gpl ? "MIT; this build GPL-3.0-or-later" : "MIT"; }

std::string ffmpeg_licence_id(bool ffmpeg_gpl) { return ffmpeg_gpl ? "GPL-2.0-or-later" : "LGPL-2.1-or-later"; }

std::string packages_word(std::size_t count) { return count == 1 ? "package" : "packages"; }

std::vector<LicenceEntry> build_licence_entries(const LicenceNotices& notices, const FixedEntryInputs& inputs) {
    std::vector<LicenceEntry> entries;
    entries.push_back(entry(LicenceEntryKind::Application, "app", fmt::format("Reelwarden {}", inputs.app_version),
                            app_licence_label(inputs.ffmpeg_gpl), app_text(inputs.ffmpeg_gpl)));
    entries.push_back(entry(LicenceEntryKind::Tool, "exiftool", fmt::format("ExifTool {}", inputs.exiftool_version),
                            "Artistic License or GPL", std::string(data::exiftool_notice)));
    // The identifier and the full text follow the same flag, so the entry cannot name one licence
    // and show another.
    entries.push_back(entry(LicenceEntryKind::Tool, "ffmpeg", fmt::format("FFmpeg {}", inputs.ffmpeg_version),
                            ffmpeg_licence_id(inputs.ffmpeg_gpl),
                            std::string(inputs.ffmpeg_gpl ? data::gpl2_text : data::lgpl21_text)));
    LicenceEntry braw = entry(LicenceEntryKind::Tool, "braw", "Blackmagic RAW SDK \u2013", "Not included in this build",
                              "Not included in this build.");
    braw.description = "Decodes Blackmagic RAW (.braw) clips.";
    entries.push_back(std::move(braw));
    entries.push_back(toolkit_entry(notices));

    // Sorts pointers, so the notices stay untouched and no licence text is copied. They point into
    // notices.licences and are used only within this call.
    std::vector<const Licence*> order;
    for (const Licence& licence : notices.licences) order.push_back(&licence);
    // A stable sort keeps licences with equal totals in the order the notices list them.
    std::stable_sort(order.begin(), order.end(),
                     [](const Licence* a, const Licence* b) { return component_total(*a) > component_total(*b); });
    for (const Licence* licence : order) entries.push_back(component_licence_entry(*licence));
    return entries;
}

}  // namespace reelwarden::about_window
