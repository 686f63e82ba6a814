/*
 * Checks four pairs of enums, each core value against the QML enumerator of the same name: the
 * core value goes into of() and the result has to equal that enumerator. No window, engine or
 * application object is made, so a failure points at the mapping itself.
 */
#include <gtest/gtest.h>

#include "ui/ingest/clock_line_enum.h"
#include "ui/ingest/health_level_enum.h"
#include "ui/preferences/account_state_enum.h"
#include "ui/source_kind_enum.h"

namespace reelwarden::ui {
namespace {

// Each value of the core reaches QML under its own name: a value put under a neighbour's name would show
// the neighbour's picture, colour or warning.
TEST(QtEnums, CoreValuesReachQmlUnderTheirNames) {
    using reelwarden::transfer::SourceKind;
    // EXPECT rather than ASSERT lets the later pairs run after a mismatch, so one run shows every
    // wrong mapping. The lists are written out by hand: an enumerator added to the core is not
    // covered until a line for it is added here.
    EXPECT_EQ(source_kind_enum::of(SourceKind::Drive), source_kind_enum::Drive);
    EXPECT_EQ(source_kind_enum::of(SourceKind::MemoryCard), source_kind_enum::MemoryCard);
    EXPECT_EQ(source_kind_enum::of(SourceKind::Folder), source_kind_enum::Folder);

    using Level = ingest_window::Level;
    EXPECT_EQ(ingest::health_level_enum::of(Level::Good), ingest::health_level_enum::Good);
    EXPECT_EQ(ingest::health_level_enum::of(Level::Warning), ingest::health_level_enum::Warning);
    EXPECT_EQ(ingest::health_level_enum::of(Level::Bad), ingest::health_level_enum::Bad);

    using Kind = ingest_window::ClockLine::Kind;
    EXPECT_EQ(ingest::clock_line_enum::of(Kind::None), ingest::clock_line_enum::None);
    EXPECT_EQ(ingest::clock_line_enum::of(Kind::ClockOff), ingest::clock_line_enum::ClockOff);
    EXPECT_EQ(ingest::clock_line_enum::of(Kind::Note), ingest::clock_line_enum::Note);

    using State = preferences_window::AccountStatus::State;
    EXPECT_EQ(preferences::account_state_enum::of(State::NotConnected), preferences::account_state_enum::NotConnected);
    EXPECT_EQ(preferences::account_state_enum::of(State::Connected), preferences::account_state_enum::Connected);
    EXPECT_EQ(preferences::account_state_enum::of(State::CheckFailed), preferences::account_state_enum::CheckFailed);
}

}  // namespace
}  // namespace reelwarden::ui
