// Drops from outside the program (a file manager, another window) onto the Ingest window's slots,
// delivered the way the window system delivers them.
#include <QMimeData>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include "support/gui_application.h"
#include "support/ingest_state_fixture.h"
#include "ui/ingest/ingest_window_state.h"
#include "ui/window_host.h"

namespace reelwarden::ui::ingest {
namespace {

// One window takes the four cases in turn: each sends a drag over a slot, then the drop, and
// compares the highlight and the calls that reached the controller.
TEST(IngestWindowDrops, EachSlotAsksWithItsRoleAndTheDragsData) {
    testing::gui_application();
    WindowHost host(QUrl(QStringLiteral("qrc:/Reelwarden/ui/ingest/IngestWindow.qml")));
    testing::IngestStateFixture fixture(host.global<ui::ingest::IngestWindowState>());
    auto window = host.window();
    ASSERT_TRUE(window) << window.error();
    (*window)->show();

    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/ann/Shoot day 2"));
    struct Case {
        const char* name;
        const char* slot;
        const char* hint;  // lit while an accepted drag is over the slot
        int role;
        bool accept;
        QString text;
        QList<QUrl> urls;
        QString data;  // what the controller is handed
    };
    for (const Case& c : {
             Case{"volume on sources",
                  "source_slot",
                  "SourceDropHint",
                  0,
                  true,
                  "reelwarden-volume:/media/ann/A001",
                  {},
                  "text=reelwarden-volume:/media/ann/A001 files=-"},
             Case{"cloud on backup",
                  "backup_slot",
                  "BackupDropHint",
                  2,
                  true,
                  "reelwarden-cloud:acc-1",
                  {},
                  "text=reelwarden-cloud:acc-1 files=-"},
             Case{"file manager folder on primary",
                  "primary_slot",
                  "PrimaryDropHint",
                  1,
                  true,
                  folder.toString(),
                  {folder},
                  "text=- files=[/home/ann/Shoot day 2]"},
             Case{"refused text on primary",
                  "primary_slot",
                  "PrimaryDropHint",
                  1,
                  false,
                  "hello",
                  {folder},
                  "text=hello files=[/home/ann/Shoot day 2]"},
         }) {
        SCOPED_TRACE(c.name);
        fixture.clear_calls();
        fixture.accept_drops = c.accept;
        auto* slot = (*window)->findChild<QQuickItem*>(QString::fromLatin1(c.slot));
        ASSERT_NE(slot, nullptr);
        // The window system speaks in window coordinates, so a point 40 by 40 inside the slot is
        // mapped to the scene first.
        const QPoint at = slot->mapToScene(QPointF(40, 40)).toPoint();
        QMimeData data;
        // Without URLs the data offers no URL format at all, which is what the volume and cloud
        // cases need to be reported as files=-.
        if (!c.urls.isEmpty()) data.setUrls(c.urls);
        data.setText(c.text);
        // The call delivers the event before it returns, and its answer carries the slot's
        // decision, so the checks can follow without running the event loop.
        const auto over = QWindowSystemInterface::handleDrag(*window, &data, at, Qt::CopyAction, Qt::LeftButton, {});
        EXPECT_EQ(over.isAccepted(), c.accept);
        // The named object holds the hint itself in its `item` property, so the highlight is read
        // one level down.
        auto* hint = (*window)->findChild<QObject*>(QString::fromLatin1(c.hint))->property("item").value<QObject*>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->property("highlighted").toBool(), c.accept);
        // Sent in the refused case too, to show that a refusal keeps the data from the controller.
        const auto dropped = QWindowSystemInterface::handleDrop(*window, &data, at, Qt::CopyAction, Qt::LeftButton, {});
        EXPECT_EQ(dropped.isAccepted(), c.accept);
        const QString asked = QStringLiteral("accepts_drop(%1, %2)").arg(c.role).arg(c.data);
        const QString handed = QStringLiteral("drop(%1, %2)").arg(c.role).arg(c.data);
        // Drag and drop together ask once. An accepted case lists the question and then the
        // hand-over with the same data; the refused one ends after accepts_drop(1, text=hello
        // files=[/home/ann/Shoot day 2]).
        const QStringList expected = c.accept ? QStringList{asked, handed} : QStringList{asked};
        EXPECT_EQ(fixture.calls(), expected);
        EXPECT_FALSE(hint->property("highlighted").toBool());  // the drop ended the drag
    }
}

}  // namespace
}  // namespace reelwarden::ui::ingest
