#pragma once
// How a message dialog was answered, and when that answer confirms.
#include <string>
#include <string_view>

namespace reelwarden::ui::shell {

struct DialogAnswer {
    enum class Kind { Yes, No, Ok, Cancel, Custom };
    Kind kind = Kind::Cancel;
    std::string label;  // of the button pressed, for Custom
    bool operator==(const DialogAnswer&) const = default;
};

// Yes, OK, or the confirming button's own label, byte for byte; never No, Cancel or another label.
bool answer_confirms(const DialogAnswer& answer, std::string_view confirming_label);

}  // namespace reelwarden::ui::shell
