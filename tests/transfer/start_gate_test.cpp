#include "transfer/start_gate.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace reelwarden::transfer {
namespace {

TEST(StartGate, FilesDecidedBeforeACancelStartForEveryoneAndNoLaterOneDoes) {
    std::atomic<bool> cancel{false};
    StartGate gate(cancel, 10);
    EXPECT_TRUE(gate.starts(10));
    EXPECT_TRUE(gate.starts(12));  // 11 was decided on the way
    cancel = true;
    EXPECT_TRUE(gate.starts(11));  // decided before the cancel: a slower writer still copies it
    EXPECT_TRUE(gate.starts(12));
    EXPECT_FALSE(gate.starts(13));
    cancel = false;  // a cut stays
    EXPECT_FALSE(gate.starts(13));
    EXPECT_FALSE(gate.starts(20));
}

TEST(StartGate, FilesOpenedBeforeTheCancelStart) {
    std::atomic<bool> cancel{false};
    StartGate gate(cancel, 0);
    gate.open_before(3);
    cancel = true;
    EXPECT_TRUE(gate.starts(2));
    EXPECT_FALSE(gate.starts(3));
    gate.open_before(5);  // nothing opens past a cut
    EXPECT_FALSE(gate.starts(4));
}

// Writers asking at their own pace while the cancel comes all stop before the same file.
TEST(StartGate, WritersRacingACancelAgreeOnTheFirstFileNotStarted) {
    constexpr std::size_t files = 200000;
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> cancel{false};
        StartGate gate(cancel, 0);
        std::vector<std::size_t> first_not_started(4, files);
        {
            std::vector<std::jthread> writers;
            for (std::size_t w = 0; w < first_not_started.size(); ++w)
                writers.emplace_back([&, w] {
                    for (std::size_t file = 0; file < files; ++file)
                        if (!gate.starts(file)) {
                            first_not_started[w] = file;
                            for (std::size_t later = file; later < files; later += 997)
                                EXPECT_FALSE(gate.starts(later));
                            return;
                        }
                });
            std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
            cancel = true;
        }
        for (const std::size_t cut : first_not_started) EXPECT_EQ(cut, first_not_started.front()) << "round " << round;
    }
}

}  // namespace
}  // namespace reelwarden::transfer
