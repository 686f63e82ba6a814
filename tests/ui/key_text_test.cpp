#include "ui/key_text.h"

#include <gtest/gtest.h>

namespace reelwarden::ui {
namespace {

// A letter key in either case, one character only; a digit key as its value, nothing else as a digit.
TEST(KeyText, ReadsLettersInEitherCaseAndDigitsByTheirValue) {
    EXPECT_TRUE(is_letter(QStringLiteral("j"), 'j'));
    EXPECT_TRUE(is_letter(QStringLiteral("J"), 'j'));
    for (const QString& other : {QStringLiteral("k"), QStringLiteral("jj"), QString(), QStringLiteral("\u0135")}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(is_letter(other, 'j'));
    }
    EXPECT_EQ(digit_of(QStringLiteral("0")), 0);
    EXPECT_EQ(digit_of(QStringLiteral("9")), 9);
    for (const QString& other : {QStringLiteral("a"), QStringLiteral("10"), QString(), QStringLiteral("\u0663")}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_EQ(digit_of(other), std::nullopt);
    }
}

}  // namespace
}  // namespace reelwarden::ui
