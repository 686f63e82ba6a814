/*
 * Checks how a MountWatch decides which cards are new. Some tests hand invented volume lists
 * straight to bg_done_mount_scan; the others let poll or start list the machine's volumes and turn
 * the event loop until scanning falls. The watch holds the qualifying roots of the last list in
 * known: the first list fills it silently, and a later one announces the roots that were not there
 * before. The fixture gathers announced roots across calls, so a test clears them before it checks
 * a new phase.
 */
#include "ui/mount_watch.h"

#include <gtest/gtest.h>

#include <set>

#include <QCoreApplication>

#include "base/logging.h"
#include "support/event_loop.h"
#include "support/volume_fixture.h"

namespace reelwarden::ui {
namespace {

namespace fs = std::filesystem;
using mount_watch::MountWatch;
using testing::MountedImage;

class MountWatcher : public ::testing::Test {
protected:
    template <class Predicate>
    bool process_until(Predicate done, int limit_ms = 5000) {
        return testing::process_until(done, limit_ms);
    }

    // One poll, as a timer tick makes it, run to its end.
    bool scan(const std::shared_ptr<MountWatch>& watch) {
        // The wait relies on scanning being raised by the time poll returns. A poll made during a
        // running scan is skipped, so let an earlier scan end before calling this, or the wait
        // covers the older listing.
        mount_watch::poll(watch);
        return process_until([&] { return !watch->scanning; });
    }

    MountWatch watch_by_card_flag() {
        MountWatch watch;
        watch.is_source_card = [](const volumes::Volume& v) { return v.card; };
        // The callback holds the fixture, not the local watch, so the watch can be returned by
        // value.
        watch.on_card_mounted = [this](fs::path root) { announced.push_back(std::move(root)); };
        return watch;
    }

    std::vector<fs::path> announced;
    int argc = 1;
    // QCoreApplication keeps references to argc and argv, so these members must stand before it
    // and outlive it.
    char name[16] = "mount_watch";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

volumes::Volume card(const char* root) { return volumes::Volume{.root = root, .card = true}; }

TEST_F(MountWatcher, FirstScanIsTheBaselineThenNewCardsInRootOrder) {
    testing::TempDir logs;
    ASSERT_TRUE(base::logging::install({.logs_folder = logs.path()}));
    MountWatch watch = watch_by_card_flag();
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/B")});
    EXPECT_TRUE(announced.empty());
    // F comes before D in the list but is announced after it, because new roots go out sorted. B
    // belongs to the baseline and is neither announced nor logged.
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/F"), card("/media/me/B"), card("/media/me/D")});
    EXPECT_EQ(announced, (std::vector<fs::path>{"/media/me/D", "/media/me/F"}));
    base::logging::install({});
    const std::string log = testing::read_file(logs / "reelwarden.log");
    const auto d = log.find("reelwarden::mount_watch] camera card mounted: /media/me/D\n");
    EXPECT_NE(d, std::string::npos) << log;
    EXPECT_LT(d, log.find("reelwarden::mount_watch] camera card mounted: /media/me/F\n"));
    EXPECT_EQ(log.find("/media/me/B"), std::string::npos);

    announced.clear();
    // A scan replaces the known roots instead of adding to them. B drops out here, so its return
    // in the next list counts as a new card.
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/D")});  // B and F removed
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/D"), card("/media/me/B")});
    EXPECT_EQ(announced, (std::vector<fs::path>{"/media/me/B"}));
}

TEST_F(MountWatcher, AVolumeThatStartsToQualifyIsNew) {
    bool auto_source = false;
    MountWatch watch;
    // The flag is taken by reference, so turning it on changes the verdict on a volume that has
    // been mounted all along.
    watch.is_source_card = [&](const volumes::Volume& v) { return v.card || (auto_source && v.label == "A001_C003"); };
    watch.on_card_mounted = [this](fs::path root) { announced.push_back(std::move(root)); };
    const std::vector<volumes::Volume> volumes = {{.root = "/media/me/A001_C003", .label = "A001_C003"},
                                                  {.root = "/mnt/BACKUP"}};
    mount_watch::bg_done_mount_scan(watch, volumes);
    mount_watch::bg_done_mount_scan(watch, volumes);
    EXPECT_TRUE(announced.empty());
    auto_source = true;
    // The list is the same for the third time, yet the labelled root is announced: known remembers
    // roots that qualified, not all that were listed. The backup volume qualifies in no scan.
    mount_watch::bg_done_mount_scan(watch, volumes);
    EXPECT_EQ(announced, (std::vector<fs::path>{"/media/me/A001_C003"}));
}

// Every listing, the first among them, is handed on whole, before any card of it is announced.
TEST_F(MountWatcher, EveryListingIsHandedOn) {
    MountWatch watch = watch_by_card_flag();
    std::vector<std::vector<volumes::Volume>> listed;
    watch.on_listed = [&](const std::vector<volumes::Volume>& volumes) {
        // Here listed still counts the calls before this one. In the second call it is 1 and D
        // must not be announced yet; in the third it is 2 and D has been.
        EXPECT_EQ(announced.size(), listed.size() < 2 ? 0u : 1u);
        listed.push_back(volumes);
    };
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/B")});
    mount_watch::bg_done_mount_scan(watch, {card("/media/me/B"), card("/media/me/D")});
    mount_watch::bg_done_mount_scan(watch, {});
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], (std::vector<volumes::Volume>{card("/media/me/B"), card("/media/me/D")}));
    EXPECT_TRUE(listed[2].empty());
    EXPECT_EQ(announced, std::vector<fs::path>{"/media/me/D"});
}

TEST_F(MountWatcher, PollsEveryThreeSecondsFromAFirstScan) {
    auto handle = mount_watch::start([](const volumes::Volume&) { return true; }, [](fs::path) {});
    // No events have been processed since start, so its first scan still counts as running.
    EXPECT_TRUE(handle.watch->scanning);
    EXPECT_TRUE(handle.timer->isActive());
    EXPECT_EQ(handle.timer->interval(), 3000);
    EXPECT_FALSE(handle.timer->isSingleShot());
    mount_watch::poll(handle.watch);  // inside the running scan: skipped
    ASSERT_TRUE(process_until([&] { return !handle.watch->scanning; }));
    // The optional tells "no scan finished yet" from "scanned, nothing found": it must hold a set
    // even on a machine without volumes.
    EXPECT_TRUE(handle.watch->known.has_value());
}

TEST_F(MountWatcher, ReportsACardMountedAfterTheStartAndItsRemoval) {
    std::string why;
    const auto present = MountedImage::create(MountedImage::Format::Fat, "EOS_DIGITAL", why);
    if (!present) GTEST_SKIP() << why;
    fs::create_directories(present->root() / "DCIM");

    // Only this test's own images count: other tests may mount cards at the same time.
    std::set<fs::path> ours{present->root()};
    auto handle = mount_watch::start([&ours](const volumes::Volume& v) { return v.card && ours.contains(v.root); },
                                     [this](fs::path root) { announced.push_back(std::move(root)); });
    ASSERT_TRUE(process_until([&] { return !handle.watch->scanning; }));
    ASSERT_TRUE(handle.watch->known->contains(present->root()));

    // Both images carry the same label, so the two cards can be told apart by their root alone.
    const auto inserted = MountedImage::create(MountedImage::Format::Fat, "EOS_DIGITAL", why);
    ASSERT_TRUE(inserted) << why;
    // The predicate reads this set by reference; the new root has to be in it before the scan
    // below.
    ours.insert(inserted->root());
    fs::create_directories(inserted->root() / "DCIM/100CANON");
    ASSERT_TRUE(scan(handle.watch));
    EXPECT_EQ(announced, std::vector<fs::path>{inserted->root()});  // the card already there is not announced

    ASSERT_TRUE(inserted->unmount());
    // This scan must see the card gone. Without it the root would still be known and the second
    // mount would go unannounced.
    ASSERT_TRUE(scan(handle.watch));
    EXPECT_FALSE(handle.watch->known->contains(inserted->root()));

    announced.clear();
    ASSERT_TRUE(inserted->mount());
    ASSERT_TRUE(scan(handle.watch));
    EXPECT_EQ(announced, std::vector<fs::path>{inserted->root()});
}

}  // namespace
}  // namespace reelwarden::ui
