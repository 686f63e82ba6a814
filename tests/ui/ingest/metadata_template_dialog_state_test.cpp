/*
 * Checks the state behind the metadata template dialog: a row model of fields whose values are
 * written by row index, and two buttons passed on to optional slots. set_value must go through the
 * model's change signal so that a view follows it, and must ignore an index outside the rows. Each
 * test starts from the two rows set in SetUp, after the application exists.
 */
#include "ui/ingest/metadata_template_dialog_state.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "support/gui_application.h"

namespace reelwarden::ui::ingest {
namespace {

class MetadataTemplateDialogStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::gui_application();
        state.rows().set_rows({{"creator", "Creator", "Ann"}, {"copyright", "Copyright notice", ""}});
    }
    MetadataTemplateDialogState state{nullptr};
};

TEST_F(MetadataTemplateDialogStateTest, AValueWriteChangesOnlyThatRowsValueInPlace) {
    // Watches the model during the write and aborts the test at the first breach of the item model
    // rules.
    QAbstractItemModelTester tester(&state.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&state.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&state.rows(), &QAbstractItemModel::modelReset);

    state.set_value(1, "© 2026");

    const std::vector<TemplateFieldEntry> expected = {{"creator", "Creator", "Ann"},
                                                      {"copyright", "Copyright notice", "© 2026"}};
    EXPECT_EQ(state.rows().rows(), expected);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    // A reset would make a view rebuild its rows, including the field being typed in; a single
    // dataChanged for row 1 leaves them standing.
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(MetadataTemplateDialogStateTest, AWriteOutsideTheRowsChangesNothing) {
    const auto before = state.rows().rows();
    // With two rows the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        state.set_value(index, "x");
        EXPECT_EQ(state.rows().rows(), before);
    }
}

TEST_F(MetadataTemplateDialogStateTest, TheButtonsReachTheirSlotsAndDoNothingWithout) {
    state.done();  // no slot yet: nothing happens
    state.close();
    std::vector<std::string> calls;
    state.on_done = [&] { calls.push_back("done"); };
    state.on_close = [&] { calls.push_back("close"); };
    state.done();
    state.close();
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "close"}));
}

}  // namespace
}  // namespace reelwarden::ui::ingest
