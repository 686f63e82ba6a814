#include "base/left_on_card.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/utf8_path.h"

namespace reelwarden::base {
namespace {

TEST(LeftOnCard, CountsByExtensionWhateverItsCase) {
    const std::vector<std::filesystem::path> files{"DCIM/CANONMSC/M0100.CTG",
                                                   "DCIM/CANONMSC/m0101.ctg",
                                                   "DCIM/100GOPRO/GX010001.THM",
                                                   "DCIM/README",
                                                   "DCIM/name.",
                                                   path_from_utf8("DCIM/a.t\xFFx")};
    const LeftOnCard left = left_on_card_counts(files);
    EXPECT_EQ(left, (LeftOnCard{{"", 2}, {"CTG", 2}, {"THM", 1}, {"T\xFFX", 1}}));
}

TEST(LeftOnCard, Text) {
    struct Case {
        LeftOnCard left;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"CTG", 1}}, "1 file stays on EOS_DIGITAL, as no photo, video or audio: 1 CTG"},
        {{{"THM", 2}, {"LRV", 2}, {"", 1}},
         "5 files stay on EOS_DIGITAL, as no photo, video or audio: 1 without extension, 2 LRV, 2 THM"},
        {{{"X\xFF", 1234}}, "1,234 files stay on EOS_DIGITAL, as no photo, video or audio: 1,234 X\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(left_on_card_text(c.left, "EOS_DIGITAL"), c.text);
    }
}

}  // namespace
}  // namespace reelwarden::base
