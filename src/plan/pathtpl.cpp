/*
 * Turns naming templates into file names and folder paths that drives accept. walk splits a
 * template into literal text and tokens, and expand_token supplies each token's value from the
 * context of one file. The result is then cleaned by sanitize_name_component: a file name as a
 * whole, a folder path one component at a time. When a result is refused, the template is walked a
 * second time to find which value is behind it, and describe turns the error into words.
 */
#include "plan/pathtpl.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <vector>

#include "base/ascii.h"
#include "base/escaped_name.h"
#include "base/text.h"
#include "base/unicode.h"
#include "base/utf8_path.h"
#include "platform/file_names.h"
#include "platform/unicode_case.h"

namespace reelwarden::plan::pathtpl {
namespace {

constexpr std::array<std::string_view, 12> month_names{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};

// What token_palette offers. expand_token also accepts {month}, {day} and {minute0}, which are not
// listed here.
constexpr std::array<PaletteToken, 14> palette{{
    {"{source}", "Source name"},
    {"{project}", "Project"},
    {"{counter}", "Counter"},
    {"{year4}", "Year"},
    {"{year2}", "Year (2 digits)"},
    {"{month0}", "Month"},
    {"{monthname}", "Month name"},
    {"{monthabbr}", "Month abbreviation"},
    {"{day0}", "Day"},
    {"{hour0}", "Hour"},
    {"{filename}", "Filename"},
    {"{ext}", "Extension"},
    {"{folder}", "Camera folder"},
    {"{model}", "Camera model"},
}};

std::string_view month_name(const platform::LocalDateTime& time) {
    // A month outside 1 to 12 is pulled to the nearest end, so 0 reads as January and not outside
    // the array.
    return month_names[std::clamp<int>(time.month, 1, 12) - 1];
}

// Walks a template: literal text goes to `literal`, each token's value to `value`. Braces have no escape;
// a lone '}' is ordinary text.
template <typename Literal, typename Value>
std::expected<void, PathTemplateError> walk(std::u32string_view tpl, const TemplateContext& context, Literal literal,
                                            Value value) {
    // Callbacks run in template order, and the literal one may receive empty text. For "a{ext}b"
    // they get "a", then the value of ext, then "b". An error stops the walk after earlier
    // callbacks have already run, so callers have to drop what they collected.
    std::size_t at = 0;
    while (at < tpl.size()) {
        const std::size_t open = tpl.find(U'{', at);
        literal(tpl.substr(at, open == std::u32string_view::npos ? tpl.size() - at : open - at));
        if (open == std::u32string_view::npos) break;
        const std::size_t close = tpl.find(U'}', open + 1);
        // The detail holds at most 12 characters after the brace, enough to recognise the place
        // without quoting the rest of the template.
        if (close == std::u32string_view::npos)
            return std::unexpected(PathTemplateError{PathTemplateError::Kind::MissingBrace,
                                                     base::unicode::encode(tpl.substr(open + 1, 12))});
        const std::string name = base::unicode::encode(tpl.substr(open + 1, close - open - 1));
        // Blanks inside the braces are allowed: "{ ext }" is "ext". The token is a view into
        // `name`, which lasts for this turn of the loop, so a callback that keeps it has to copy
        // it.
        const std::string_view token = base::text::trim(name);
        const auto expanded = expand_token(token, context);
        if (!expanded) return std::unexpected(expanded.error());
        value(token, *expanded);
        at = close + 1;
    }
    return {};
}

// Control characters and those that Windows refuses in a name. Both slashes are among them, which
// is how a separator inside a value ends up as '_' and can't open another folder.
bool is_replaced(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) ||
           std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos;
}

char ascii_upper(char32_t c) { return static_cast<char>(base::ascii::upper(c)); }

// A digit that ends a port's device name: 0 to 9, and the superscripts ¹, ² and ³, which Windows takes for
// the same ports.
bool is_port_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'\u00B9' || c == U'\u00B2' || c == U'\u00B3';
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9 (also COM¹-³ and LPT¹-³) name devices on Windows, and CONIN$ and
// CONOUT$ the console's input and output, as its part before the first dot reads without its trailing spaces:
// "CON.tar.jpg", "con " and "CON .jpg" are all CON, "CONIN$.jpg" is the console.
bool is_reserved_device_name(std::u32string_view name) {
    // The part before the first dot decides, or the whole name when it has none.
    std::u32string_view base = name.substr(0, name.find(U'.'));
    while (base.ends_with(U' ')) base.remove_suffix(1);
    const bool port = base.size() == 4 && is_port_digit(base[3]);
    const std::u32string_view letters = port ? base.substr(0, 3) : base;
    // Has to come before the upper-casing, which narrows each character to a char: a character
    // beyond ASCII could otherwise be cut down to a letter and seem to match.
    if (std::any_of(letters.begin(), letters.end(), [](char32_t c) { return c >= 0x80; })) return false;
    std::string upper;
    for (char32_t c : letters) upper += ascii_upper(c);
    if (port) return upper == "COM" || upper == "LPT";
    return upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
           upper == "CONOUT$";
}

bool is_dot_name(std::string_view name) { return name == "." || name == ".."; }

// One token of a template and its value for one file.
struct TokenValue {
    std::string token;
    std::string value;
};

// The tokens whose values come from the file or the ingest, not from the clock or the counter, with how a
// refusal names them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> value_tokens{{
    {"model", "its camera model"},
    {"filename", "its name"},
    {"folder", "its camera folder"},
    {"ext", "its extension"},
    {"project", "the project"},
    {"source", "the source name"},
}};

// Nothing for the counter and the date tokens, so these are never blamed for a refusal.
std::optional<std::string_view> value_words(std::string_view token) {
    for (const auto& [name, words] : value_tokens)
        if (name == token) return words;
    return std::nullopt;
}

// The error with the value behind it: of `tokens`, the one of the longest value among those value_words names.
// A name too long is the template's own where its text (`literal` bytes) is longer than that value.
PathTemplateError with_value_among(PathTemplateError error, const std::vector<TokenValue>& tokens,
                                   std::size_t literal) {
    const TokenValue* behind = nullptr;
    // On equal lengths the earlier token wins.
    for (const TokenValue& token : tokens)
        if (value_words(token.token) && (!behind || token.value.size() > behind->value.size())) behind = &token;
    const bool too_long = error.kind == PathTemplateError::Kind::NameTooLong ||
                          error.kind == PathTemplateError::Kind::FolderNameTooLong;
    // With 300 bytes of literal text and an 8-byte camera model, the template itself is too long,
    // so the error keeps no token and describe words it as the template's own. A value as long as
    // the literal text is still blamed.
    if (behind && !(too_long && behind->value.size() < literal)) {
        error.token = behind->token;
        error.value = behind->value;
    }
    return error;
}

// The bytes a code point takes in UTF-8.
std::size_t utf8_size(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The error with the value behind it among the tokens of `tpl`, or, given `at`, of its piece `at` alone (as the
// template's own separators split it). Walked again only for a refusal: expanding a card's names collects
// nothing.
PathTemplateError with_value_in(PathTemplateError error, std::string_view tpl, const TemplateContext& context,
                                std::optional<std::size_t> at) {
    // Counts pieces by the same rule as expand_folder_template, so `at` means the same component
    // in both; a change to the splitting there has to be made here too.
    std::size_t piece = 0;
    std::size_t literal = 0;
    std::vector<TokenValue> tokens;
    const auto walked = walk(
        base::unicode::decode(tpl), context,
        [&](std::u32string_view text) {
            for (char32_t c : text) {
                // Only literal text arrives here, so a slash inside a value does not move on to
                // another piece. Without `at` nothing is split, and separators count as literal
                // text.
                if (at && (c == U'/' || c == U'\\'))
                    ++piece;
                else if (!at || piece == *at)
                    literal += utf8_size(c);
            }
        },
        [&](std::string_view token, const std::string& value) {
            if (!at || piece == *at) tokens.push_back({std::string(token), value});
        });
    // A template that no longer expands leaves the error without a value.
    return walked ? with_value_among(std::move(error), tokens, literal) : error;
}

// The error's text for a refusal of the template itself.
std::string describe_template(const PathTemplateError& error) {
    using Kind = PathTemplateError::Kind;
    switch (error.kind) {
        case Kind::UnknownVariable: return "unknown variable {" + error.detail + "}";
        case Kind::MissingBrace: return "missing '}' after '{" + error.detail + "'";
        case Kind::DotDotInFolder: return "'..' is not allowed in a folder name";
        case Kind::CounterOutsideRename: return "{counter} only works in Rename as";
        case Kind::SeparatorInName: return "a file name can't contain '/' or '\\'";
        case Kind::EmptyName: return "the file name is empty";
        case Kind::NameTooLong:
            return fmt::format("the file name {} is {} {} long, more than the {} a drive takes",
                               base::escaped_name(error.detail), platform::name_length(error.detail),
                               platform::name_length_unit, platform::longest_name);
        case Kind::FolderNameTooLong:
            return fmt::format("the folder name {} is {} {} long, more than the {} a drive takes",
                               base::escaped_name(error.detail), platform::name_length(error.detail),
                               platform::name_length_unit, platform::longest_name);
    }
    return {};
}

// "its camera model '..' makes the folder '..', which is not allowed", or the like, for an error a value made.
std::string describe_value(const PathTemplateError& error) {
    using Kind = PathTemplateError::Kind;
    // Requires a token that value_words knows, or the dereference is undefined. with_value_among
    // sets no other kind.
    const std::string who(*value_words(error.token));
    const std::string value = base::escaped_name(error.value);
    // Shows the whole name that resulted, not the value alone, since the length that counts is
    // that of the name.
    const auto too_long = [&](std::string_view what) {
        return fmt::format("{} makes the {} {} {} {} long, more than the {} a drive takes", who, what,
                           base::escaped_name(error.detail), platform::name_length(error.detail),
                           platform::name_length_unit, platform::longest_name);
    };
    switch (error.kind) {
        case Kind::DotDotInFolder:
            return fmt::format("{} '{}' makes the folder '{}', which is not allowed", who, value, error.detail);
        case Kind::EmptyName:
            // An empty value gets words of its own, as quoting it would show just a pair of
            // quotes.
            if (error.value.empty()) return fmt::format("{} is empty, which leaves the file name empty", who);
            return fmt::format("{} '{}' leaves the file name empty", who, value);
        case Kind::NameTooLong: return too_long("file name");
        case Kind::FolderNameTooLong: return too_long("folder name");
        case Kind::UnknownVariable:
        case Kind::MissingBrace:
        case Kind::CounterOutsideRename:
        case Kind::SeparatorInName: break;  // the template's own, whatever the values
    }
    return describe_template(error);
}

}  // namespace

TemplateContext::TemplateContext(platform::LocalDateTime captured_at, std::string project_name,
                                 std::string camera_folder)
    : project(std::move(project_name)), folder(std::move(camera_folder)), captured(captured_at) {}

// Every text value is non-empty, so a template made of a single token such as {model} does not
// fail for want of a value. The counter is set too, so {counter} expands with this context; where
// it has to be refused, the counter must be unset first.
TemplateContext sample_template_context() {
    TemplateContext context(platform::LocalDateTime{}, "p", "f");
    context.filename = "n";
    context.source = "s";
    context.ext = "e";
    context.model = "m";
    context.counter = "1";
    return context;
}

std::string describe(const PathTemplateError& error) {
    // The token chooses the wording: empty means that the template is at fault, otherwise the
    // value is named as the cause.
    std::string text = error.token.empty() ? describe_template(error) : describe_value(error);
    return error.file.empty() ? text : fmt::format("{}: {}", error.file, text);
}

// Expects the bare name, without braces or blanks, and is case-sensitive: "Year4" is an unknown
// variable. Values are returned as they are; cleaning happens on the expanded result.
std::expected<std::string, PathTemplateError> expand_token(std::string_view name, const TemplateContext& c) {
    const platform::LocalDateTime& t = c.captured;
    if (name == "project") return c.project;
    if (name == "source") return c.source;
    if (name == "folder") return c.folder;
    if (name == "filename") return c.filename;
    if (name == "ext") return c.ext;
    if (name == "model") return c.model;
    if (name == "counter") {
        // An unset counter marks a place where counting makes no sense, which is an error and not
        // an empty value.
        if (!c.counter) return std::unexpected(PathTemplateError{PathTemplateError::Kind::CounterOutsideRename, {}});
        return *c.counter;
    }
    if (name == "year4") return fmt::format("{:04}", t.year);
    // The second step keeps the result from 0 to 99 for negative years, where % gives a negative
    // remainder: 2005 gives "05", and -1 gives -1, then 99.
    if (name == "year2") return fmt::format("{:02}", ((t.year % 100) + 100) % 100);
    if (name == "month0") return fmt::format("{:02}", t.month);
    if (name == "month") return fmt::format("{}", t.month);
    if (name == "monthname") return std::string(month_name(t));
    // Cutting after three bytes is right because the month names are plain ASCII.
    if (name == "monthabbr") return std::string(month_name(t).substr(0, 3));
    if (name == "day0") return fmt::format("{:02}", t.day);
    if (name == "day") return fmt::format("{}", t.day);
    if (name == "hour0") return fmt::format("{:02}", t.hour);
    if (name == "minute0") return fmt::format("{:02}", t.minute);
    return std::unexpected(PathTemplateError{PathTemplateError::Kind::UnknownVariable, std::string(name)});
}

std::expected<std::string, PathTemplateError> expand_name_template(std::string_view name_template,
                                                                   const TemplateContext& context) {
    // Looks at the template before any value is put in: a slash typed there is refused, while one
    // that comes from a value is replaced by '_' further down.
    if (name_template.find_first_of("/\\") != std::string_view::npos)
        return std::unexpected(PathTemplateError{PathTemplateError::Kind::SeparatorInName, {}});
    std::u32string expanded;
    const auto walked = walk(
        base::unicode::decode(name_template), context, [&](std::u32string_view text) { expanded += text; },
        [&](std::string_view, const std::string& value) { expanded += base::unicode::decode(value); });
    if (!walked) return std::unexpected(walked.error());
    // Cleaned once the parts are joined, because a problem can arise from the join: the literal
    // "CO" followed by the value "N" makes the device name CON, which neither part is alone.
    // Length is not tested here.
    std::string name = sanitize_name_component(base::unicode::encode(expanded));
    // A name of "." or ".." is refused as empty too, since it would name a folder and not a file.
    if (name.empty() || is_dot_name(name))
        return std::unexpected(with_value_behind({PathTemplateError::Kind::EmptyName, {}}, name_template, context));
    return name;
}

PathTemplateError with_value_behind(PathTemplateError error, std::string_view name_template,
                                    const TemplateContext& context) {
    // A file name is one piece, so all tokens of the template are candidates.
    return with_value_in(std::move(error), name_template, context, std::nullopt);
}

std::expected<std::filesystem::path, PathTemplateError> expand_folder_template(std::string_view folder_template,
                                                                               const TemplateContext& context) {
    // Only the template's own separators split; a '/' inside a value stays in its component.
    std::vector<std::u32string> pieces(1);
    const auto walked = walk(
        base::unicode::decode(folder_template), context,
        [&](std::u32string_view text) {
            for (char32_t c : text) {
                if (c == U'/' || c == U'\\')
                    pieces.emplace_back();
                else
                    pieces.back() += c;
            }
        },
        [&](std::string_view, const std::string& value) {
            for (char32_t c : base::unicode::decode(value))
                if (c != 0) pieces.back() += c;
        });
    if (!walked) return std::unexpected(walked.error());
    std::filesystem::path folder;
    for (std::size_t at = 0; at < pieces.size(); ++at) {
        const std::string component = sanitize_name_component(base::unicode::encode(pieces[at]));
        // Tested after cleaning, so that a ".." put together from text and values, or padded with
        // blanks, is caught as well.
        if (is_dot_name(component)) {
            PathTemplateError error = with_value_in({PathTemplateError::Kind::DotDotInFolder, {}}, folder_template,
                                                    context, at);
            // Filled in only when a value is to blame: describe_value quotes the resulting folder,
            // while the template's own wording has no use for it.
            if (!error.token.empty()) error.detail = component;
            return std::unexpected(std::move(error));
        }
        // Refused here rather than by every copy's failure on the drive.
        if (!name_fits(component))
            return std::unexpected(
                with_value_in({PathTemplateError::Kind::FolderNameTooLong, component}, folder_template, context, at));
        // Empty components are left out, so "{model}/{year4}" without a model gives just the year,
        // and a leading '/' does not make the result absolute. No component can restart the path
        // either, as slashes and colons have been replaced.
        if (!component.empty()) folder /= base::path_from_utf8(component);
    }
    return folder;
}

// Works in a fixed order: replace characters, keep dot names, trim, then handle device names. "
// a:b. " becomes " a_b. " and then "a_b". Trimming has to precede the device test, because it can
// bring such a name to light: "CON. " is trimmed to "CON" and returned as "CON_".
std::string sanitize_name_component(std::string_view text) {
    std::u32string name = base::unicode::decode(text);
    std::replace_if(name.begin(), name.end(), is_replaced, U'_');
    const std::string replaced = base::unicode::encode(name);
    // Dot names are handed back as they are, so that callers can refuse them; the trimming below
    // would turn ".." into an empty string, and the folder would silently disappear.
    if (const std::string_view trimmed = base::text::trim(replaced); trimmed == "." || trimmed == "..")
        return std::string(trimmed);
    const std::size_t begin = name.find_first_not_of(U' ');
    if (begin == std::u32string::npos) return {};
    // Dots are trimmed at the end only, so ".hidden" keeps its own. Windows drops trailing dots
    // and spaces, and the stored name would differ from the one asked for. A name of nothing but
    // dots and spaces, such as "...", comes out empty.
    const std::size_t end = name.find_last_not_of(U". ");
    name = end == std::u32string::npos || end < begin ? std::u32string{} : name.substr(begin, end - begin + 1);
    return without_device_name(base::unicode::encode(name));
}

std::string without_device_name(std::string_view name) {
    std::string fixed(name);
    // The '_' goes before the first dot, as that is the part that Windows reads: "con.jpg" becomes
    // "con_.jpg", and "AUX" becomes "AUX_". Added at the very end, it would leave "con" a device.
    if (names_a_device(name)) fixed.insert(std::min(fixed.find('.'), fixed.size()), "_");
    return fixed;
}

bool names_a_device(std::string_view name) { return is_reserved_device_name(base::unicode::decode(name)); }

// Measured in the platform's own unit, not necessarily bytes; a name of exactly the longest length
// still fits.
bool name_fits(std::string_view name) { return platform::name_length(name) <= platform::longest_name; }

std::string stem_to_fit(std::string_view stem, std::string_view tail) { return platform::part_to_fit("", stem, tail); }

// `ext` comes without its dot, which is added here; an empty one adds no dot, so the name does not
// end in one.
std::string name_with_extension(std::string_view stem, std::string_view ext, settings::ExtensionCase extension_case) {
    if (ext.empty()) return std::string(stem);
    switch (extension_case) {
        case settings::ExtensionCase::Keep: return fmt::format("{}.{}", stem, ext);
        case settings::ExtensionCase::Lower: return fmt::format("{}.{}", stem, platform::unicode::to_lower(ext));
        case settings::ExtensionCase::Upper: return fmt::format("{}.{}", stem, platform::unicode::to_upper(ext));
    }
    // Reached only with a value outside the enumeration.
    return std::string(stem);
}

// Pads with zeros and never cuts: with three digits 7 gives "007", and 12345 stays whole. The cap
// limits the padding, whatever width is asked for.
std::string counter_text(std::uint32_t value, std::uint32_t digits) {
    return fmt::format("{:0{}}", value, std::min(digits, settings::MediaTemplate::max_counter_digits));
}

// The span points to a constant array, so it stays valid for the whole run.
std::span<const PaletteToken> token_palette() { return palette; }

}  // namespace reelwarden::plan::pathtpl
