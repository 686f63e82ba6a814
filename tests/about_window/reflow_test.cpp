/*
 * Checks how hard-wrapped licence texts are turned into flowing paragraphs without losing lists,
 * quotes or indented blocks. The first test covers the whole conversion, the second the decision
 * it rests on: whether a line must stay on a line of its own.
 */
#include "about_window/reflow.h"

#include <gtest/gtest.h>

namespace reelwarden::about_window {
namespace {

TEST(ReflowLicenceText, JoinsWrappedLinesAndKeepsStructure) {
    struct Case {
        std::string_view input, expected;
    };
    // The line after a break decides whether the break stays. Any run of blank lines, including
    // lines of only spaces or tabs, shrinks to one blank line; at the start of the text it still
    // yields "\n\n", at the end it vanishes.
    for (const Case& c : {
             Case{"one\ntwo\n", "one two"},
             Case{"one\r\ntwo\r\n", "one two"},
             Case{"a\n\nb", "a\n\nb"},
             Case{"a\n\n\nb", "a\n\nb"},
             Case{"a\n\n\n\nb", "a\n\nb"},
             Case{"a  \n   \t\nb", "a\n\nb"},
             Case{"\nfirst", "\n\nfirst"},
             Case{"\n\n\nfirst\n", "\n\nfirst"},
             Case{"intro:\n\u2022 item\n# head\n> quote\n(c) x\n* star\n- dash",
                  "intro:\n\u2022 item\n# head\n> quote\n(c) x\n* star\n- dash"},
             Case{"intro\n  indented\n\tTab", "intro\n  indented\n\tTab"},
             Case{"list\n1. one\nb) two\niv. three\nE. coli", "list\n1. one\nb) two\niv. three\nE. coli"},
             Case{"list\n.dot\nabcd. four\nplain words\nno marker here",
                  "list .dot abcd. four plain words no marker here"},
             Case{"a\n   \n\n  b", "a\n\n  b"},
             Case{"trailing  \t\n\n\n", "trailing"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(reflow_licence_text(c.input), c.expected);
    }
}

TEST(KeepsLineBreak, ListMarkersAreOneToThreeLettersOrDigits) {
    struct Case {
        std::string_view line;
        bool keeps;
    };
    // A marker is one to three ASCII letters or digits followed by "." or ")". "has. later"
    // therefore keeps its break although it is prose, while "abcd." is too long, ".x" has nothing
    // before the dot and "é" is not ASCII.
    for (const Case& c : {Case{" x", true}, Case{"\tx", true}, Case{"#", true}, Case{"1.", true}, Case{"10)", true},
                          Case{"abc.", true}, Case{"abcd.", false}, Case{"a-b.", false}, Case{".x", false},
                          Case{"é. x", false}, Case{"plain", false}, Case{"has. later", true}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(keeps_line_break(c.line), c.keeps);
    }
}

}  // namespace
}  // namespace reelwarden::about_window
