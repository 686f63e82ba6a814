#pragma once
// A saved file's text with one of its keys given twice, for the tests of the readers that refuse that.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace reelwarden::testing {

// `text` with its first `given` written as `twice` instead (a failure of the test when there is none).
inline std::string with_a_key_twice(std::string text, std::string_view given, std::string_view twice) {
    const auto at = text.find(given);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << given << " in the text";
    else
        text.replace(at, given.size(), twice);
    return text;
}

}  // namespace reelwarden::testing
