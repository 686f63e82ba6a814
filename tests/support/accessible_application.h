#pragma once
// The application of a test that asks Qt's accessibility for what the controls tell assistive
// technology, with the program's accessibility factory installed before any QML loads.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

#include "ui/accessibility.h"

namespace reelwarden::testing {

// The application lives inside the test run: Qt's accessibility clean-up, run when the application
// ends, reads lists that a function-static application would outlive.
class AccessibleApplication : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "reelwarden-accessibility-test";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
        ui::install_accessibility();
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QGuiApplication> application_;
};

}  // namespace reelwarden::testing
