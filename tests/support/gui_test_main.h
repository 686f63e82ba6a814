#pragma once
// main() for test programs that send synthetic input: the application lives on main's stack, so it is
// gone before Qt's own globals at exit (a static one would delete the synthetic mouse after them).
// Listing the tests needs no application, and so no display.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

#define REELWARDEN_GUI_TEST_MAIN()                                                                           \
    int main(int argc, char** argv) {                                                                        \
        ::testing::InitGoogleTest(&argc, argv);                                                              \
        std::unique_ptr<QGuiApplication> application;                                                        \
        if (!::testing::GTEST_FLAG(list_tests)) application = std::make_unique<QGuiApplication>(argc, argv); \
        return RUN_ALL_TESTS();                                                                              \
    }
