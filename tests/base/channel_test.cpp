/*
 * Passes numbers through a channel and checks their order, the waiting at a full channel and how
 * each side learns that the other is gone. Where a producer thread runs, the sender is moved into
 * its lambda, so the sending side ends with that thread.
 */
#include "base/channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace reelwarden::base {
namespace {

TEST(Channel, DeliversInOrderAndEndsWhenSendersAreGone) {
    auto [sender, receiver] = make_channel<int>();
    std::jthread producer([sender = std::move(sender)]() mutable {
        // A copy holds the channel open as well, so the receiving loop may end only after both
        // senders are destroyed.
        Sender<int> second = sender;
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(sender.send(i));
    });
    std::vector<int> got;
    while (auto value = receiver.recv()) got.push_back(*value);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
    EXPECT_TRUE(receiver.closed());
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_TRUE(sender.send(1));
    { Receiver<int> gone = std::move(receiver); }
    EXPECT_FALSE(sender.send(2));
}

TEST(Channel, BoundedSenderWaitsForRoom) {
    auto [sender, receiver] = make_channel<int>(2);
    std::atomic<int> sent = 0;
    std::jthread producer([&, sender = std::move(sender)]() mutable {
        for (int i = 0; i < 3; ++i) {
            sender.send(i);
            ++sent;
        }
    });
    // Time for the producer to fill both places; nothing is received meanwhile, so the count
    // cannot pass 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sent.load(), 2);  // the third waits for room
    EXPECT_EQ(receiver.recv(), 0);
    EXPECT_EQ(receiver.recv(), 1);
    EXPECT_EQ(receiver.recv(), 2);
    // Ends rather than waits because the last sender goes away with the producer's lambda.
    EXPECT_EQ(receiver.recv(), std::nullopt);
}

TEST(Channel, ClosingTheReceiverReleasesAWaitingSender) {
    auto [sender, receiver] = make_channel<int>(1);
    ASSERT_TRUE(sender.send(0));
    std::atomic<bool> result = true;
    std::jthread producer([&, sender = std::move(sender)]() mutable { result = sender.send(1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    { Receiver<int> gone = std::move(receiver); }
    // Joined before the read, since the producer stores the result after its send returns.
    producer.join();
    EXPECT_FALSE(result.load());
}

TEST(Channel, TryRecvAndTimeout) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_EQ(receiver.try_recv(), std::nullopt);
    EXPECT_EQ(receiver.recv_for(std::chrono::milliseconds(5)), std::nullopt);
    sender.send(7);
    EXPECT_EQ(receiver.try_recv(), 7);
    // Empty is not closed: the sender still lives in this scope.
    EXPECT_FALSE(receiver.closed());
}

}  // namespace
}  // namespace reelwarden::base
