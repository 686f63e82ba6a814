/*
 * Reduces a dialog's answer to whether it confirms, with everything not accepted in the switch
 * falling through to false.
 */
#include "ui/shell/dialog_answer.h"

namespace reelwarden::ui::shell {

bool answer_confirms(const DialogAnswer& answer, std::string_view confirming_label) {
    switch (answer.kind) {
        case DialogAnswer::Kind::Yes:
        case DialogAnswer::Kind::Ok: return true;
        // The label counts only for this kind; Yes and Ok confirm whatever it holds.
        case DialogAnswer::Kind::Custom: return answer.label == confirming_label;
        case DialogAnswer::Kind::No:
        case DialogAnswer::Kind::Cancel: break;
    }
    return false;
}

}  // namespace reelwarden::ui::shell
