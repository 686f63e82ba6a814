#pragma once
// The centring cases, shared by the offscreen test and the one on a real X server.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace reelwarden::testing {

struct CentringCase {
    const char* name;
    QRect main;
    QSize window;
    QPoint expected;
};

inline constexpr CentringCase centring_cases[] = {
    {"smaller window", {100, 50, 1600, 1000}, {800, 600}, {500, 250}},
    {"larger window starts left of and above the main window", {0, 0, 1000, 700}, {1200, 900}, {-100, -100}},
    {"odd differences round toward zero", {100, 50, 1600, 1000}, {801, 601}, {499, 249}},
};

}  // namespace reelwarden::testing
