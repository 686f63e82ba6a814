/*
 * Checks how templates such as "{year4}/{project}" become file and folder names, and how a refusal
 * is reported. A TemplateContext carries the values, expand_token yields one of them, and the name
 * and folder expansions put them into text, returning either the result or a PathTemplateError
 * that describe turns into a sentence. Further tests cover the helpers that make a name fit for a
 * drive: cleaning, reserved device names, length, extension case and counter width. The expected
 * results are mostly the same on each platform, but lengths are counted in the platform's own
 * unit, and one test asks Windows itself.
 */
#include "plan/pathtpl.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/utf8_path.h"
#include "platform/file_names.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace reelwarden::plan::pathtpl {
namespace {

using Kind = PathTemplateError::Kind;

// Month, day, hour and minute all have one digit, so a padded token and its unpadded twin give
// different text. The counter is left unset on purpose: tests that expand {counter} must set it
// first, and CounterOnlyInRenameAs relies on it being absent.
TemplateContext march_seventh() {
    TemplateContext context(platform::LocalDateTime{2024, 3, 7, 9, 5, 3, 0}, "Alpha", "DCIM/100MSDCF");
    context.filename = "_DSC8983";
    context.source = "Card A";
    context.ext = "ARW";
    context.model = "ILCE-7M3";
    return context;
}

// expand_token returns the value as it is: the folder keeps its '/' here, while the template
// functions below turn the same value into "DCIM_100MSDCF".
TEST(PathTemplate, EveryTokenExpands) {
    TemplateContext context = march_seventh();
    context.counter = "007";
    struct Case {
        std::string_view token, value;
    };
    const Case cases[] = {
        {"project", "Alpha"},     {"source", "Card A"}, {"folder", "DCIM/100MSDCF"},
        {"filename", "_DSC8983"}, {"ext", "ARW"},       {"model", "ILCE-7M3"},
        {"counter", "007"},       {"year4", "2024"},    {"year2", "24"},
        {"month0", "03"},         {"month", "3"},       {"monthname", "March"},
        {"monthabbr", "Mar"},     {"day0", "07"},       {"day", "7"},
        {"hour0", "09"},          {"minute0", "05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(expand_token(c.token, context), c.value);
    }
}

// Zero must still print as two digits, for midnight and for the year 2000 alike, and the year 999
// is filled up to four. May is its own abbreviation, and the full name September must not be
// shortened.
TEST(PathTemplate, DateTokensAtTheirEdges) {
    struct Case {
        platform::LocalDateTime time;
        std::string_view token, value;
    };
    const Case cases[] = {
        {{2005, 5, 1, 0, 5, 0, 0}, "year2", "05"},      {{2005, 5, 1, 0, 5, 0, 0}, "monthabbr", "May"},
        {{2005, 5, 1, 0, 5, 0, 0}, "hour0", "00"},      {{2000, 1, 1, 0, 0, 0, 0}, "year2", "00"},
        {{999, 12, 31, 23, 59, 0, 0}, "year4", "0999"}, {{2024, 9, 30, 23, 59, 0, 0}, "monthname", "September"},
        {{2024, 12, 31, 23, 59, 0, 0}, "day", "31"},    {{2024, 12, 31, 23, 59, 0, 0}, "minute0", "59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(expand_token(c.token, TemplateContext(c.time, "", "")), c.value);
    }
}

// A '/' or '\\' typed in the template is an error, but one inside a value becomes '_'. The typed
// separator is reported even when an unknown variable stands before it.
TEST(PathTemplate, NameTemplates) {
    TemplateContext with_counter = march_seventh();
    with_counter.counter = "007";
    struct Case {
        std::string_view name;
        std::expected<std::string, PathTemplateError> result;
    };
    // Spaces inside the braces are ignored, case is not, and a '}' without its '{' is plain text.
    // For a missing brace the error quotes at most twelve characters, counted as characters and
    // not bytes, so the row of two-byte letters is not cut in the middle of one. Names of only
    // dots and spaces count as empty.
    const Case cases[] = {
        {"{year4}{month0}{day0}_{counter}", "20240307_007"},
        {"{ month0 }", "03"},
        {"{filename}-{model}", "_DSC8983-ILCE-7M3"},
        {"}{project}}", "}Alpha}"},
        {"{folder}", "DCIM_100MSDCF"},
        {"{Month0}", std::unexpected(PathTemplateError{Kind::UnknownVariable, "Month0"})},
        {"{}", std::unexpected(PathTemplateError{Kind::UnknownVariable, ""})},
        {"{  }", std::unexpected(PathTemplateError{Kind::UnknownVariable, ""})},
        {"{year4", std::unexpected(PathTemplateError{Kind::MissingBrace, "year4"})},
        {"x{abcdefghijklmnop", std::unexpected(PathTemplateError{Kind::MissingBrace, "abcdefghijkl"})},
        {"{\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         std::unexpected(PathTemplateError{
             Kind::MissingBrace,
             "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"})},
        {"{nope}{year4", std::unexpected(PathTemplateError{Kind::UnknownVariable, "nope"})},
        {"{year4}/x", std::unexpected(PathTemplateError{Kind::SeparatorInName, ""})},
        {"{nope}\\x", std::unexpected(PathTemplateError{Kind::SeparatorInName, ""})},
        {"...", std::unexpected(PathTemplateError{Kind::EmptyName, ""})},
        {" . ", std::unexpected(PathTemplateError{Kind::EmptyName, ""})},
        {"..", std::unexpected(PathTemplateError{Kind::EmptyName, ""})},
        {"", std::unexpected(PathTemplateError{Kind::EmptyName, ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expand_name_template(c.name, with_counter), c.result);
    }
}

// An unset counter is what marks a use outside renaming. The same template with the counter set
// gives "20240307_007" in NameTemplates above.
TEST(PathTemplate, CounterOnlyInRenameAs) {
    const TemplateContext context = march_seventh();
    const PathTemplateError outside{Kind::CounterOutsideRename, ""};
    EXPECT_EQ(expand_name_template("{year4}{month0}{day0}_{counter}", context), std::unexpected(outside));
    EXPECT_EQ(expand_folder_template("{year4}/{counter}", context), std::unexpected(outside));
    EXPECT_EQ(describe(outside), "{counter} only works in Rename as");
}

TEST(PathTemplate, FolderTemplates) {
    using std::filesystem::path;
    struct Case {
        std::string_view folder;
        std::expected<path, PathTemplateError> result;
    };
    const PathTemplateError dot_dot{Kind::DotDotInFolder, ""};
    // Both separators split the template, and empty components vanish, as does one of three dots,
    // even with spaces between them. "." and ".." are refused after trimming, also when "." would
    // do no harm. An error from the template's own text has no token or value. In "{nope}/../x"
    // the unknown variable is the one reported.
    const Case cases[] = {
        {"{year4}/{month0} {monthname}/{project}", path("2024/03 March/Alpha")},
        {"", path()},
        {"{year4}\\x", path("2024/x")},
        {"//a//b/", path("a/b")},
        {"a/.../b", path("a/b")},
        {"a/ . . /b", path("a/b")},
        {"{folder}", path("DCIM_100MSDCF")},
        {"{year4}/../x", std::unexpected(dot_dot)},
        {"a/./b", std::unexpected(dot_dot)},
        {"a/ .. /b", std::unexpected(dot_dot)},
        {"{nope}/../x", std::unexpected(PathTemplateError{Kind::UnknownVariable, "nope"})},
        {"a/{year4", std::unexpected(PathTemplateError{Kind::MissingBrace, "year4"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(expand_folder_template(c.folder, march_seventh()), c.result);
    }
}

// Token values come from the card and the user: none of them may lead a copy out of its destination.
TEST(PathTemplate, ValuesNeverClimbOutOfTheDestination) {
    struct Case {
        std::string project;
        std::expected<std::filesystem::path, PathTemplateError> result;
    };
    // Separators in a value become '_' before the path is built, so "../../etc" ends as the single
    // component ".._.._etc". A value that is ".." as a whole has nothing to replace and is
    // refused; the error keeps the value untrimmed, as in " .. ". The NUL row gives its length of
    // 3, because a string built from the bare literal would end after "a".
    const Case cases[] = {
        {"..", std::unexpected(PathTemplateError{Kind::DotDotInFolder, "..", "project", ".."})},
        {" .. ", std::unexpected(PathTemplateError{Kind::DotDotInFolder, "..", "project", " .. "})},
        {"../../etc", std::filesystem::path("x/.._.._etc")},
        {"/etc", std::filesystem::path("x/_etc")},
        {"\\\\server\\share", std::filesystem::path("x/__server_share")},
        {"C:\\Windows", std::filesystem::path("x/C__Windows")},
        {std::string("a\0b", 3), std::filesystem::path("x/ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const auto folder = expand_folder_template("x/{project}", TemplateContext({}, c.project, ""));
        EXPECT_EQ(folder, c.result);
        // The result must also be relative: joining an absolute path with operator/ discards the
        // folder on its left.
        if (folder) {
            for (const auto& component : *folder) EXPECT_NE(component, "..");
            EXPECT_TRUE(folder->is_relative());
        }
    }
    // In a file name the same ".." counts as an empty name and not as a climbing folder, so the
    // kind of the error differs from the one above.
    EXPECT_EQ(expand_name_template("{project}", TemplateContext({}, "..", "")),
              std::unexpected(PathTemplateError{Kind::EmptyName, "", "project", ".."}));
    EXPECT_EQ(expand_name_template("{project}", TemplateContext({}, "../x", "")), ".._x");
}

TEST(PathTemplate, ErrorTexts) {
    const std::string too_long = fmt::format("the folder name {} is 256 {} long, more than the 255 a drive takes",
                                             std::string(256, 'f'), platform::name_length_unit);
    // The last byte is not valid UTF-8, so the expected text takes its length from
    // platform::name_length instead of a fixed number.
    const std::string latin1_too_long = std::string(255, 'f') + "\xE9";
    struct Case {
        PathTemplateError error;
        std::string text;  // owned: a formatted text would not outlive its line
    };
    // The fields are the kind, the detail, the token, its value and the file. With only the first
    // two the sentence blames the template; with all five it starts with the file and says which
    // value caused the refusal. An empty value reads "is empty" instead of a pair of quotes.
    const Case cases[] = {
        {{Kind::UnknownVariable, "nope"}, "unknown variable {nope}"},
        {{Kind::MissingBrace, "year4"}, "missing '}' after '{year4'"},
        {{Kind::DotDotInFolder, ""}, "'..' is not allowed in a folder name"},
        {{Kind::SeparatorInName, ""}, "a file name can't contain '/' or '\\'"},
        {{Kind::EmptyName, ""}, "the file name is empty"},
        {{Kind::FolderNameTooLong, std::string(256, 'f')}, too_long},
        // A value of one file's: the file, the token and the value are named.
        {{Kind::DotDotInFolder, "..", "model", "..", "IMG_0002.JPG"},
         "IMG_0002.JPG: its camera model '..' makes the folder '..', which is not allowed"},
        {{Kind::DotDotInFolder, ".", "folder", "DCIM/.", "IMG_0002.JPG"},
         "IMG_0002.JPG: its camera folder 'DCIM/.' makes the folder '.', which is not allowed"},
        {{Kind::EmptyName, "", "model", "", "IMG_0001.JPG"},
         "IMG_0001.JPG: its camera model is empty, which leaves the file name empty"},
        {{Kind::EmptyName, "", "filename", " . ", "x"}, "x: its name ' . ' leaves the file name empty"},
        {{Kind::FolderNameTooLong, std::string(256, 'f'), "source", std::string(256, 'f'), "A.WAV"},
         fmt::format("A.WAV: the source name makes the folder name {} 256 {} long, more than the 255 a drive takes",
                     std::string(256, 'f'), platform::name_length_unit)},
        // A card's name that is not UTF-8 reads escaped, as its file's name does, never with U+FFFD.
        {{Kind::DotDotInFolder, "..", "folder", "caf\xE9/..", "\\xE9t\\xE9.JPG"},
         "\\xE9t\\xE9.JPG: its camera folder 'caf\\xE9/..' makes the folder '..', which is not allowed"},
        {{Kind::FolderNameTooLong, latin1_too_long, "folder", latin1_too_long, "x"},
         fmt::format("x: its camera folder makes the folder name {}\\xE9 {} {} long, more than the 255 a drive takes",
                     std::string(255, 'f'), platform::name_length(latin1_too_long), platform::name_length_unit)},
        {{Kind::NameTooLong, latin1_too_long},
         fmt::format("the file name {}\\xE9 is {} {} long, more than the 255 a drive takes", std::string(255, 'f'),
                     platform::name_length(latin1_too_long), platform::name_length_unit)},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(c.error), c.text);
}

// The value behind a refusal is the longest of the file's and the ingest's; a name the template's own text
// makes too long is the template's.
TEST(PathTemplate, TheValueBehindARefusal) {
    // The model is the longest value at first, 250 letters against the 8 of the filename, so it
    // gets the blame. Date tokens are not blamed, which leaves the second template without a
    // token. In the third, 251 letters of the template's own outweigh the 250 of the model.
    TemplateContext context = march_seventh();
    context.model = std::string(250, 'M');
    const PathTemplateError too_long{Kind::NameTooLong, "n"};
    EXPECT_EQ(with_value_behind(too_long, "{year4}_{filename}_{model}", context).token, "model");
    EXPECT_EQ(with_value_behind(too_long, "{year4}_{month0}", context).token, "");
    EXPECT_EQ(with_value_behind(too_long, std::string(251, 'x') + "{model}", context).token, "");
    context.model = std::string(260, 'M');
    // "(none)" stands for a template that expands after all; an empty string would look like an
    // error without a token.
    const auto too_long_folder = [&](const std::string& folder_template) {
        const auto folder = expand_folder_template(folder_template, context);
        return folder ? std::string("(none)") : folder.error().token;
    };
    // The model now has 260 letters: 261 typed ones outweigh it, while a single "x" does not.
    EXPECT_EQ(too_long_folder("a/" + std::string(261, 'x') + "{model}"), "");
    EXPECT_EQ(too_long_folder("a/x{model}"), "model");
    // An empty project and a model of ".." together make the component "..". The blame must fall
    // on the model, not on the empty value before it.
    context.model = "..";
    context.project.clear();
    EXPECT_EQ(expand_folder_template("{year4}/{project}{model}", context),
              std::unexpected(PathTemplateError{Kind::DotDotInFolder, "..", "model", ".."}));
}

// No row depends on the platform, so a name cleaned on Linux is also usable on Windows.
TEST(SanitizeNameComponent, LinuxAndWindowsRules) {
    struct Case {
        std::string_view text, safe;
    };
    // Outer spaces and trailing dots are trimmed before the device check, so "nul " gives "nul_"
    // without a space. A tab is replaced and not trimmed. The control characters U+0080 to U+009F
    // take two bytes each but become one '_', while the next character, U+00A0, stays even at the
    // end. A byte that is not UTF-8 becomes U+FFFD. "." and ".." come back unchanged, so a caller
    // that builds folders must refuse them itself.
    const Case cases[] = {
        {"aux", "aux_"},
        {"Aux.2024", "Aux_.2024"},
        {"AUXILIARY", "AUXILIARY"},
        {"CONSOLE", "CONSOLE"},
        {"LPT1", "LPT1_"},
        {"COM10", "COM10"},
        {"com0.txt", "com0_.txt"},
        {"con.txt", "con_.txt"},
        {"con .txt", "con _.txt"},
        {"nul ", "nul_"},
        {"  My:Project?. ", "My_Project_"},
        {"a\"*/:<>?\\|b", "a_________b"},
        {"tab\there", "tab_here"},
        // The edges of the control characters, which are replaced, and of the spaces, which are kept.
        {"us\x1F-end", "us_-end"},
        {"two words", "two words"},
        {"tilde~", "tilde~"},
        {"del\x7F", "del_"},
        {"c1\xC2\x80-end", "c1_-end"},
        {"c1\xC2\x85", "c1_"},
        {"c1\xC2\x9F-end", "c1_-end"},
        {"no\xC2\xA0space", "no\xC2\xA0space"},
        {"kept\xC2\xA0", "kept\xC2\xA0"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},
        {" . ", "."},
        {"..", ".."},
        {"...", ""},
        {"   ", ""},
        {".hidden", ".hidden"},
        {"x. . ", "x"},
        {"\tx", "_x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sanitize_name_component(c.text), c.safe);
    }
}

// Every name Windows keeps for a device: the four, the two of the console, and each port's with every digit it
// takes.
std::vector<std::string> reserved_device_names() {
    // Six names and two ports with thirteen digits each make 32. The digits are strings because
    // the superscripts take more than one byte in UTF-8.
    std::vector<std::string> names{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* port : {"COM", "LPT"})
        for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\u00B9", "\u00B2", "\u00B3"})
            names.push_back(std::string(port) + digit);
    return names;
}

TEST(WithoutDeviceName, EveryReservedNameGetsTheUnderscoreInAnyCase) {
    for (const std::string& name : reserved_device_names()) {
        std::string lower = name;
        // The cast to unsigned char is needed because the superscripts' bytes can be negative as
        // char, and std::tolower is undefined for negative values other than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& spelt : {name, lower, name + ".jpg", lower + " .tar.jpg"}) {
            SCOPED_TRACE(spelt);
            EXPECT_TRUE(names_a_device(spelt));
            // The first dot counts, not the last: "con .tar.jpg" becomes "con _.tar.jpg". With the
            // '_' further back the part before the first dot would still name the device.
            const std::size_t dot = spelt.find('.');
            EXPECT_EQ(without_device_name(spelt),
                      dot == std::string::npos ? spelt + "_" : spelt.substr(0, dot) + "_" + spelt.substr(dot));
        }
        // A letter more, or one less, is a name like any other.
        for (const std::string& other :
             {name + "X", "X" + name, name.substr(0, 3) == "CON" ? name + "$" : name + "0"}) {
            // For COM1 these are "COM1X", "XCOM1" and "COM10". The whole part before the dot must
            // match, not just its beginning.
            SCOPED_TRACE(other);
            EXPECT_FALSE(names_a_device(other));
            EXPECT_EQ(without_device_name(other), other);
        }
    }
}

TEST(WithoutDeviceName, OnlyDeviceNamesGetTheUnderscore) {
    // Spaces before the dot are ignored when matching but kept in the result; a leading space
    // makes the name an ordinary one. U+0143 is there because its low byte, 0x43, is 'C': a
    // comparison that cut characters to one byte would read COM1. The last literals are split
    // because "\x89" followed directly by "C" would be read as one longer hex escape.
    const std::vector<std::pair<std::string, std::string>> cases{{"CON", "CON_"},
                                                                 {"aux", "aux_"},
                                                                 {"nul.tar", "nul_.tar"},
                                                                 {"CON.tar.jpg", "CON_.tar.jpg"},
                                                                 {"CON .jpg", "CON _.jpg"},
                                                                 {"con ", "con _"},
                                                                 {"CON.", "CON_."},
                                                                 {" CON", " CON"},
                                                                 {"Com1", "Com1_"},
                                                                 {"lpt9", "lpt9_"},
                                                                 {"COM\u00B9", "COM\u00B9_"},
                                                                 {"lpt\u00B3.jpg", "lpt\u00B3_.jpg"},
                                                                 {"COM\u2074", "COM\u2074"},
                                                                 {"\u0143OM1", "\u0143OM1"},
                                                                 {"CONSOLE", "CONSOLE"},
                                                                 {"CONIN$.jpg", "CONIN$_.jpg"},
                                                                 {"conout$ .mov", "conout$ _.mov"},
                                                                 {"CONERR$", "CONERR$"},
                                                                 {"CONIN", "CONIN"},
                                                                 {"COM10", "COM10"},
                                                                 {"A001", "A001"},
                                                                 {"\xC3\x89"
                                                                  "CON",
                                                                  "\xC3\x89"
                                                                  "CON"}};
    for (const auto& [name, fixed] : cases) EXPECT_EQ(without_device_name(name), fixed) << name;
}

#ifdef _WIN32
// The rule reads names as the system itself does (ntdll's RtlIsDosDeviceName_U, which says where a path names a
// device): every name the system takes for a device is one, and none is after its "_". The rule also keeps
// COM0, LPT0 and the superscript ports apart, which Windows documents as reserved and Wine does not take.
TEST(WithoutDeviceName, TheSystemReadsNoFixedNameAsADevice) {
    using IsDevice = ULONG(WINAPI*)(PCWSTR);
    // The function is looked up at run time in ntdll, which each Windows process has loaded, so
    // the handle needs no release. The cast goes by way of void* because GetProcAddress returns a
    // function pointer of another type.
    const auto is_device = reinterpret_cast<IsDevice>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlIsDosDeviceName_U")));
    ASSERT_NE(is_device, nullptr);
    for (const char* name :
         {"CON",      "con",      "CON.jpg",  "CON.tar.jpg", "CON .jpg",   "con ",          "CON.",     "CON  . .jpg",
          "nul.d",    "Aux",      "PRN.txt",  "COM1",        "COM1 ",      "com1.d",        "COM9.mov", "LPT1",
          "lpt9.wav", "LPT5 .x",  "COM0",     "LPT0",        "COM\u00B9",  "LPT\u00B3.jpg", "COM10",    "CONSOLE",
          " CON",     "CON_.jpg", "xCON.jpg", "A001.MOV",    "conin$.jpg", "CONOUT$ .x",    "CONERR$"}) {
        SCOPED_TRACE(name);
        const std::wstring wide = base::path_from_utf8(name).native();
        // Checked in one direction only: the rule may reserve a name the system does not take, as
        // with COM0, but may not miss one it does.
        if (is_device(wide.c_str()) != 0) {
            EXPECT_TRUE(names_a_device(name)) << "the system reads it as a device";
        }
        // Names that needed no change are checked here too, so a device name the rule failed to
        // see would show up again as a result other than 0.
        const std::wstring fixed = base::path_from_utf8(without_device_name(name)).native();
        EXPECT_EQ(is_device(fixed.c_str()), 0U) << base::utf8_path(std::filesystem::path(fixed));
    }
    // The console's names are the system's devices as the others are, and after the "_" no longer.
    for (const std::string& name : reserved_device_names()) {
        SCOPED_TRACE(name);
        const std::wstring fixed = base::path_from_utf8(without_device_name(name + ".jpg")).native();
        EXPECT_EQ(is_device(fixed.c_str()), 0U) << base::utf8_path(std::filesystem::path(fixed));
    }
    // Shows that the system does take the console's names as they stand; otherwise the zeros in
    // the loop above would prove nothing about them.
    for (const wchar_t* console : {L"CONIN$", L"conout$.jpg"}) EXPECT_NE(is_device(console), 0U);
}
#endif

// A stem loses its end, whole characters only, until it and the tail fit the longest name a drive takes.
TEST(StemToFit, CutsWholeCharactersOnly) {
    // The tail has 7 characters, so with a longest name of 255 the stem keeps 248. The tail itself
    // is never shortened, because it holds the number and the extension.
    const std::string tail = "_12.JPG";
    const std::string stem(platform::longest_name, 'a');
    EXPECT_EQ(stem_to_fit(stem, tail), std::string(platform::longest_name - tail.size(), 'a'));
    EXPECT_EQ(stem_to_fit("IMG_0001", tail), "IMG_0001");
    EXPECT_TRUE(name_fits(std::string(platform::longest_name, 'a')));
    EXPECT_FALSE(name_fits(std::string(platform::longest_name + 1, 'a')));
    // Two-byte letters: the cut never leaves half of one, in bytes or in UTF-16 units.
    std::string letters;
    // Each letter is two bytes or one UTF-16 unit, so 300 of them are too long in either count.
    for (int i = 0; i < 300; ++i) letters += "\xC3\xA9";
    const std::string cut = stem_to_fit(letters, tail);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_TRUE(name_fits(cut + tail));
    // One more letter must not fit, which proves that the cut is no shorter than needed. Counted
    // in bytes, 124 letters make 248, and with the tail 255; a further letter would make 257.
    EXPECT_FALSE(name_fits(cut + "\xC3\xA9" + tail));
    // A character outside the first plane: four bytes, two UTF-16 units.
    std::string faces;
    // 200 characters make 800 bytes or 400 UTF-16 units, again too long both ways. A size
    // divisible by four shows that no character was split, including between the two halves of a
    // surrogate pair.
    for (int i = 0; i < 200; ++i) faces += "\xF0\x9F\x98\x80";
    const std::string face_cut = stem_to_fit(faces, tail);
    EXPECT_EQ(face_cut.size() % 4, 0u);
    EXPECT_TRUE(name_fits(face_cut + tail));
    EXPECT_FALSE(name_fits(face_cut + "\xF0\x9F\x98\x80" + tail));
}

// Only the extension changes case; the stem keeps its own. An empty extension adds no dot, and
// letters beyond ASCII change as well, as É does here.
TEST(NameWithExtension, AppliesTheExtensionCase) {
    EXPECT_EQ(name_with_extension("A001", "MOV", settings::ExtensionCase::Lower), "A001.mov");
    EXPECT_EQ(name_with_extension("A001", "", settings::ExtensionCase::Lower), "A001");
    EXPECT_EQ(name_with_extension("img_1", "cr2", settings::ExtensionCase::Upper), "img_1.CR2");
    EXPECT_EQ(name_with_extension("Img", "Jpg", settings::ExtensionCase::Keep), "Img.Jpg");
    EXPECT_EQ(name_with_extension("x", "\xC3\x89T", settings::ExtensionCase::Lower), "x.\xC3\xA9t");
}

// The width is a minimum, so 1234 at width 3 keeps all its digits. It is limited to nine, but the
// number is never cut: 4294967295 has ten digits and comes out whole at any width.
TEST(CounterText, PadsAndClampsTheWidth) {
    EXPECT_EQ(counter_text(5, 3), "005");
    EXPECT_EQ(counter_text(1234, 3), "1234");
    EXPECT_EQ(counter_text(7, 0), "7");
    EXPECT_EQ(counter_text(42, 9), "000000042");
    // A hand-edited settings file may hold any width: it stops at nine digits.
    EXPECT_EQ(counter_text(42, 70000), "000000042");
    EXPECT_EQ(counter_text(4294967295u, 4294967295u), "4294967295");
}

// The sample's time is all zeros, so expansion must also cope with a month and a day of 0. The
// counter has to be set in the sample, or {counter} would be refused. Adding a token to the
// palette means changing the 14 here.
TEST(SampleContext, ExpandsEveryPaletteToken) {
    const TemplateContext sample = sample_template_context();
    EXPECT_EQ(sample.captured, platform::LocalDateTime{});
    EXPECT_EQ(token_palette().size(), 14u);
    for (const PaletteToken& entry : token_palette()) {
        SCOPED_TRACE(entry.token);
        EXPECT_TRUE(expand_name_template(entry.token, sample).has_value());
    }
    // Each value is a single character, so the result shows at a glance which token landed where,
    // and two swapped values would change the text.
    EXPECT_EQ(expand_name_template("{project}{folder}{filename}{source}{ext}{model}{counter}", sample), "pfnsem1");
}

}  // namespace
}  // namespace reelwarden::plan::pathtpl
