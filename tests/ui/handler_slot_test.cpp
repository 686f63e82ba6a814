// A window's request and the handler its controller sets.
#include "ui/handler_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"
#include "ui/browser/browser_state.h"

namespace reelwarden::ui {
namespace {

TEST(HandlerSlot, ARequestWithoutAHandlerSaysWhichAndAnswersTheNeutralValue) {
    // The capture has to exist before the first request, or the warnings would be missed.
    testing::LogCapture log("reelwarden::ui");
    browser::BrowserState state(nullptr);
    state.show_info(3);
    EXPECT_FALSE(state.key_pressed(QStringLiteral("enter"), false, false));
    // No position used here is -1, so a handler that was not called would show.
    int shown = -1;
    state.on_show_info = [&](int position) { shown = position; };
    state.show_info(4);
    EXPECT_EQ(shown, 4);
    // Exactly two lines: show_info(3) and key_pressed each warned once, and show_info(4), having a
    // handler, added none.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "warning: BrowserState.on_show_info is not connected: the window's request does nothing",
                  "warning: BrowserState.on_key_pressed is not connected: the window's request does nothing"}));
}

}  // namespace
}  // namespace reelwarden::ui
