#pragma once
// The path-template language: the folder template and the Rename-as template of a media kind, expanded
// with one file's values into a folder below the destination and a file name. Pure text processing.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/local_date_time.h"
#include "settings/preferences.h"
#include "settings/templates.h"

namespace reelwarden::plan::pathtpl {

// The values one template is expanded with, for one file.
struct TemplateContext {
    std::string project;
    std::string folder;    // the file's camera folder, '/' between folders
    std::string filename;  // the file's stem
    std::string source;
    std::string ext;
    std::string model;
    std::optional<std::string> counter;  // already padded; present only while a Rename-as template expands
    platform::LocalDateTime captured;

    TemplateContext() = default;
    TemplateContext(platform::LocalDateTime captured, std::string project, std::string folder);
    bool operator==(const TemplateContext&) const = default;
};

// One-letter values that only show whether a template expands at all.
TemplateContext sample_template_context();

struct PathTemplateError {
    enum class Kind : std::uint8_t {
        UnknownVariable,  // detail: the trimmed token name
        MissingBrace,     // detail: up to 12 characters after the unmatched '{'
        DotDotInFolder,
        CounterOutsideRename,
        SeparatorInName,
        EmptyName,
        NameTooLong,        // detail: the whole file name, extension included
        FolderNameTooLong,  // detail: the folder's name
    };
    Kind kind = Kind::EmptyName;
    std::string detail;  // DotDotInFolder: the folder's name ("." or "..") where a value made it, else empty
    // Where one file's value made the refusal, not the template's own text: the token whose value it was and
    // that value, and the card file's name as a report shows it (escaped), which the plan gives. Empty for a
    // refusal of the template itself.
    std::string token;
    std::string value;
    std::string file;
    bool operator==(const PathTemplateError&) const = default;
};

// "unknown variable {x}", "the file name is empty", ...; for a refusal a file's value made, the file, the token
// and its value: "IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed".
std::string describe(const PathTemplateError& error);

// The error with the token of `name_template` whose value for this file it most likely came from: of the
// tokens whose values come from the file or the ingest ({model}, {filename}, {project}, ...), the one of the
// longest value. The error as it is when the template holds none, and for a name too long when the template's
// own text is longer than that value.
PathTemplateError with_value_behind(PathTemplateError error, std::string_view name_template,
                                    const TemplateContext& context);

// A file name without extension, or why the template is refused.
std::expected<std::string, PathTemplateError> expand_name_template(std::string_view name_template,
                                                                   const TemplateContext& context);

// A relative folder of plain components (never "..", never absolute, each one a name a drive holds;
// possibly empty), or why not.
std::expected<std::filesystem::path, PathTemplateError> expand_folder_template(std::string_view folder_template,
                                                                               const TemplateContext& context);

// One token's value; `name` is the text between the braces, already trimmed.
std::expected<std::string, PathTemplateError> expand_token(std::string_view name, const TemplateContext& context);

// Makes one text safe as a single folder or file name on every file system the media may travel to.
// May return "", "." or "..", which callers refuse.
std::string sanitize_name_component(std::string_view text);

// The name with "_" after its part before the first '.' when that part, without its trailing spaces, names a
// device on Windows (CON, PRN, AUX, NUL, COM0-9, LPT0-9, also with ¹, ² or ³ for the digit, and the console's
// CONIN$ and CONOUT$, any case): "CON.tar.jpg" becomes "CON_.tar.jpg", "con " "con _"; any other name as it
// is. The one rule for file names, folder names and destinations.
std::string without_device_name(std::string_view name);

// Whether the name, as without_device_name reads it, names a device on Windows.
bool names_a_device(std::string_view name);

// True when the name is no longer than a name may be on this system's drives.
bool name_fits(std::string_view name);

// `stem` cut at a character (never inside one) so that it and `tail` make a name that fits; the stem
// itself when they fit already.
std::string stem_to_fit(std::string_view stem, std::string_view tail);

// The stem, '.', and the extension in the chosen case; the stem alone when the extension is empty.
std::string name_with_extension(std::string_view stem, std::string_view ext, settings::ExtensionCase extension_case);

// A counter padded with zeros to `digits` (at most 9, whatever a settings file says); wider values stay whole.
std::string counter_text(std::uint32_t value, std::uint32_t digits);

// The tokens the template editor offers for insertion, with their labels.
struct PaletteToken {
    std::string_view token;
    std::string_view label;
};
std::span<const PaletteToken> token_palette();

}  // namespace reelwarden::plan::pathtpl
