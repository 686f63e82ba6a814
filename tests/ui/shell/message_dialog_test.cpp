/*
 * Drives the confirmation and message dialogs as a user would and checks the answer, focus, size
 * and log they leave, then compares the prepared texts word for word. The window tests that get a
 * dialog share one path: an owner window, a show call inside an event loop, the window fetched
 * through open_message_window, input sent to it, and a wait until its QPointer goes null. Answers
 * land in variables declared outside the loop and are checked after it. The text tests need no
 * window and call the builder functions directly.
 */
#include "ui/shell/message_dialog.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "support/event_loop.h"
#include "support/gui_test_main.h"
#include "support/log_capture.h"
#include "support/message_window.h"
#include "ui/shell/confirmations.h"
#include "ui/shell/dialog_window.h"
#include "ui/shell/messages.h"

namespace reelwarden::ui::shell {
namespace {

using testing::open_message_window;

// Finds the button by object name and clicks its middle through the window, so the event takes the
// normal delivery path. An ASSERT here ends only this function: after a missing or hidden button
// the caller carries on without a click, and its own checks fail as well.
void click(QQuickWindow& window, const char* button) {
    auto* item = window.findChild<QQuickItem*>(QString::fromLatin1(button));
    ASSERT_NE(item, nullptr) << button;
    ASSERT_TRUE(item->isVisible()) << button;
    // Mouse positions are in window coordinates while the item's size is local to it, hence the
    // mapping: for an 80 x 30 button the local point (40, 15) is shifted by wherever the layout
    // put the button.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

// A custom answer confirms only if its label equals the confirming label exactly, case included:
// against "Remove", both "remove" and "Delete" are refusals.
TEST(DialogAnswers, OnlyYesOkAndTheConfirmingLabelConfirm) {
    using K = DialogAnswer::Kind;
    struct Case {
        DialogAnswer answer;
        bool confirms;
    };
    for (const Case& c : {Case{{K::Yes, {}}, true}, Case{{K::Ok, {}}, true}, Case{{K::Custom, "Remove"}, true},
                          Case{{K::No, {}}, false}, Case{{K::Cancel, {}}, false}, Case{{K::Custom, "Delete"}, false},
                          Case{{K::Custom, "remove"}, false}, Case{{K::Custom, "Cancel"}, false}}) {
        SCOPED_TRACE(c.answer.label + " kind " + std::to_string(static_cast<int>(c.answer.kind)));
        EXPECT_EQ(answer_confirms(c.answer, "Remove"), c.confirms);
    }
}

// Takes the four ways out of a confirmation in turn. Only the button with the confirming label may
// report true; Cancel, Escape and closing the window must all report false, and must report it
// rather than stay silent.
TEST(MessageDialog, ConfirmationIsAnsweredByItsButtonsEscapeAndClosing) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    struct Case {
        const char* how;
        std::function<void(QQuickWindow&)> answer;
        bool confirmed;
    };
    const Case cases[] = {
        {"its label", [](QQuickWindow& w) { click(w, "confirm_button"); }, true},
        {"Cancel", [](QQuickWindow& w) { click(w, "cancel_button"); }, false},
        {"Escape", [](QQuickWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"the close button", [](QQuickWindow& w) { w.close(); }, false},
    };
    // One owner serves all cases, so each dialog must be gone before the next opens; the wait at
    // the end of the loop body sees to that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A list rather than a single flag, so that a handler called twice or not at all fails
        // too: {true, true} and {} both differ from {true}.
        std::vector<bool> answers;
        testing::inside_event_loop([&] {
            show_confirmation(*owner.window(), remove_account_confirmation("Studio B2"),
                              [&](bool confirmed) { answers.push_back(confirmed); });
            // The QPointer turns null when the window is destroyed, which makes the wait below
            // possible without touching a deleted object.
            QPointer<QQuickWindow> dialog = open_message_window();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->transientParent(), owner.window());
            EXPECT_EQ(dialog->modality(), Qt::WindowModal);
            EXPECT_EQ(dialog->title(), QStringLiteral("Remove account"));
            EXPECT_EQ(dialog->property("confirm_label").toString(), QStringLiteral("Remove"));
            EXPECT_EQ(dialog->property("level").toInt(), MessageLevel::Warning);
            // Keyboard focus is given only to a window that is showing, so the focus check and the
            // input wait for exposure first.
            ASSERT_TRUE(testing::process_until([&] { return dialog->isExposed(); }));
            // Focus can arrive some events after exposure, and activeFocusItem is null until then,
            // so the check is repeated while events run. Cancel must hold it, so that a stray
            // Enter does not confirm.
            EXPECT_TRUE(testing::process_until([&] {
                const QQuickItem* holder = dialog->activeFocusItem();
                return holder && holder->objectName() == QStringLiteral("cancel_button");
            })) << "it opens with the keyboard on Cancel";
            // Showing the dialog must not answer it; the handler waits for the user.
            EXPECT_TRUE(answers.empty());
            c.answer(*dialog);
            EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); })) << "the dialog is let go";
        });
        // Checked after the loop has ended, so an extra answer delivered while the dialog was
        // closing is counted too.
        EXPECT_EQ(answers, std::vector<bool>{c.confirmed});
    }
}

TEST(MessageDialog, PlainMessageHasOkAloneAndAnswersOk) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    std::vector<DialogAnswer> answers;
    testing::inside_event_loop([&] {
        const Message message = nothing_to_export_message();
        // With nullopt in the last field there is no confirming label: the dialog has one visible
        // button, and its answer is the Ok kind with an empty label.
        show_message_dialog({owner.window(), message.level, message.title, message.text, std::nullopt},
                            [&](DialogAnswer answer) { answers.push_back(answer); });
        QPointer<QQuickWindow> dialog = open_message_window();
        ASSERT_NE(dialog, nullptr);
        // The Cancel item still exists in a plain message, so it has to be both hidden and
        // disabled, or Tab could still reach it.
        auto* cancel = dialog->findChild<QQuickItem*>(QStringLiteral("cancel_button"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_FALSE(cancel->isEnabled()) << "the hidden Cancel takes no keyboard";
        // OK opens with the keyboard and reads the message with its name.
        auto* ok = dialog->findChild<QQuickItem*>(QStringLiteral("confirm_button"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(testing::process_until([&] { return dialog->activeFocusItem() == ok; }));
        // A screen reader announces the focused item, so OK carries the message text as its
        // description; otherwise opening the dialog would read out just "OK".
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(ok);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("OK"));
        EXPECT_EQ(read->text(QAccessible::Description).toStdString(), message.text);
        click(*dialog, "confirm_button");
        EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); }));
    });
    EXPECT_EQ(answers, (std::vector<DialogAnswer>{{DialogAnswer::Kind::Ok, {}}}));
}

// A message window opens at its texts' size, which it keeps once it shows (a window manager holds a
// window to the size it first mapped with), no taller with its frame than the screen's free area: the
// buttons always lie inside it, and a text too long for the screen scrolls above them.
TEST(MessageDialog, OpensAtItsContentsSizeWithinTheScreen) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    // The available geometry leaves out panels and docks, so the limit is smaller than the full
    // screen where those exist.
    const QRect free = owner.window()->screen()->availableGeometry();
    std::string long_text;
    // 120 lines are meant to be taller than the screen, so the last case has to scroll; on a
    // screen that could hold them all its expectations would fail.
    for (int i = 1; i <= 120; ++i) long_text += "Line " + std::to_string(i) + " of a long failure list\n";
    struct Case {
        const char* name;
        Confirmation asked;
        bool scrolls;
    };
    const Case cases[] = {
        {"a short question", remove_account_confirmation("Studio B2"), false},
        {"the delete confirmation", delete_confirmation(1, 1), false},
        {"two paragraphs", import_settings_confirmation("/home/me/Old settings.json"), false},
        {"longer than the screen", {"Delete", long_text, "Delete"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::inside_event_loop([&] {
            show_confirmation(*owner.window(), c.asked, [](bool) {});
            QPointer<QQuickWindow> dialog = open_message_window();
            ASSERT_NE(dialog, nullptr);
            // Taken before the window is exposed, to be compared with the size it has once mapped.
            const QSize opened = dialog->size();
            ASSERT_TRUE(testing::process_until([&] { return dialog->isExposed(); }));
            // Lets resize events still queued after the exposure arrive, so that a late change of
            // size is caught by the next check.
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->size(), opened) << "the size it maps with is its size";
            // The frame belongs to the window manager and is read once the window is showing. With
            // 800 pixels free and a frame of 30 above and 2 below, the content may be at most 768
            // high.
            const QMargins frame = dialog->frameMargins();
            EXPECT_LE(dialog->height() + frame.top() + frame.bottom(), free.height()) << "with its frame";
            // Equal minimum and maximum sizes fix the window, so neither the user nor the window
            // manager can resize it.
            EXPECT_EQ(dialog->minimumSize(), dialog->size());
            EXPECT_EQ(dialog->maximumSize(), dialog->size());
            // Each button's whole rectangle must lie inside the window, not just its corner; a
            // button cut off at the bottom fails.
            for (const char* name : {"cancel_button", "confirm_button"}) {
                auto* button = dialog->findChild<QQuickItem*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr);
                const QRectF area = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                EXPECT_TRUE(QRectF(0, 0, dialog->width(), dialog->height()).contains(area))
                    << name << " at " << area.y() << " to " << area.bottom() << " in " << dialog->height();
            }
            auto* texts = dialog->findChild<QQuickItem*>(QStringLiteral("texts"));
            ASSERT_NE(texts, nullptr);
            // The text area scrolls exactly when its content is taller than the area itself. Short
            // texts must fit without it, and the long one must use the full free height before it
            // scrolls.
            const bool scrolls = texts->property("contentHeight").toReal() > texts->height();
            EXPECT_EQ(scrolls, c.scrolls);
            if (c.scrolls) {
                EXPECT_EQ(dialog->height() + frame.top() + frame.bottom(), free.height());
            }
            QTest::keyClick(dialog, Qt::Key_Escape);
            EXPECT_TRUE(testing::process_until([&] { return dialog.isNull(); }));
        });
    }
}

// The show call is made outside inside_event_loop on purpose. It must return without a window and
// without calling the handler, since no answer was given, and leave one error in the log. The
// capture is created before the call so that it sees the line.
TEST(MessageDialog, WithoutARunningEventLoopNoHandlerRuns) {
    testing::DialogWindow owner;
    ASSERT_NE(owner.window(), nullptr) << owner.error();
    testing::LogCapture log("reelwarden::dialogs");
    bool answered = false;
    show_confirmation(*owner.window(), delete_confirmation(1, 1), [&](bool) { answered = true; });
    EXPECT_EQ(open_message_window(), nullptr);
    EXPECT_FALSE(answered);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"error: cannot show a dialog: no event loop is running"});
}

TEST(ConfirmationTexts, SayWhatWillHappenInThisDesktopsWords) {
    struct Case {
        Confirmation made;
        Confirmation expected;
    };
    // The long endings are shared between cases, which leaves each case to show just the part that
    // varies with its counts.
    const std::string delete_tail =
        "\n\nThis can't be undone. To use the Trash instead, turn it on in Preferences \u203A Files & cache.";
    const std::string cancel_tail =
        " won't be uploaded. The files stay where the transfer copied them; a partly uploaded file is removed from "
        "the bucket unless the bucket refuses, which Failed then shows.";
    // delete_confirmation takes items, then files. Equal counts give no sidecar sentence; 3 and 5
    // add "That is 5 files". One item reads "this item", several "these 3 items", and 1200 is
    // written without a separator. The import text names the file without its folder.
    const Case cases[] = {
        {cancel_cloud_backup_confirmation(1), {"Cancel cloud backup", "1 file" + cancel_tail, "Stop backup"}},
        {cancel_cloud_backup_confirmation(1200), {"Cancel cloud backup", "1200 files" + cancel_tail, "Stop backup"}},
        {delete_confirmation(1, 1), {"Delete", "Permanently delete this item?" + delete_tail, "Delete"}},
        {delete_confirmation(3, 3), {"Delete", "Permanently delete these 3 items?" + delete_tail, "Delete"}},
        {delete_confirmation(3, 5),
         {"Delete", "Permanently delete these 3 items? That is 5 files, sidecars included." + delete_tail, "Delete"}},
        {delete_confirmation(1, 2),
         {"Delete", "Permanently delete this item? That is 2 files, sidecars included." + delete_tail, "Delete"}},
        {remove_account_confirmation("Studio B2"),
         {"Remove account",
          "Remove Studio B2? Its key is deleted from the system keyring; uploads still queued for it will fail.",
          "Remove"}},
        {import_settings_confirmation("/home/me/Old settings.json"),
         {"Import settings",
          "Replace all your settings with those in \u201COld settings.json\u201D?\n\nThis includes favorites, ingest "
          "destinations, the metadata template and field history. Export your current settings first if you may "
          "want them back.",
          "Replace"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.text);
        EXPECT_EQ(c.made, c.expected);
    }
}

TEST(MessageTexts, PlainMessagesCarryTheirLevelTitleAndText) {
    using L = MessageLevel;
    // Ten failures against a list that shows eight: `listed` holds the first eight, with a line
    // break between entries but not before the first, and the remaining two become "and 2 more".
    std::vector<std::pair<std::string, std::string>> failures;
    for (int i = 1; i <= 10; ++i) failures.push_back({"IMG_" + std::to_string(i) + ".JPG", "Permission denied"});
    std::string listed;
    for (int i = 1; i <= 8; ++i)
        listed += (i > 1 ? "\n" : "") + ("IMG_" + std::to_string(i) + ".JPG: Permission denied");
    struct Case {
        Message made;
        Message expected;
    };
    // The failed count is passed apart from the list of failures, and the two may differ: 0 of 1
    // photos with one listed sidecar is valid. A list of two is shown whole, without the closing
    // "more" line.
    const Case cases[] = {
        {settings_not_exported_message("/tmp/x/s.json", "No space left on device"),
         {L::Error, "Settings not exported", "Cannot write /tmp/x/s.json: No space left on device"}},
        {settings_not_imported_message("/tmp/Old.json", "it is not a settings file"),
         {L::Error, "Settings not imported",
          "\u201COld.json\u201D wasn't imported: it is not a settings file.\n\nYour settings are unchanged."}},
        {nothing_to_export_message(),
         {L::Information, "Nothing to export", "This folder has no video or audio files."}},
        {metadata_not_exported_message("cannot write /x.csv: Read-only file system"),
         {L::Error, "Metadata not exported", "cannot write /x.csv: Read-only file system"}},
        {photos_not_deleted_message(2, 12, {failures.begin(), failures.begin() + 2}),
         {L::Error, "Some photos were not deleted",
          "2 of 12 photos could not be deleted and are back in the contact sheet.\n\nIMG_1.JPG: Permission "
          "denied\nIMG_2.JPG: Permission denied"}},
        {photos_not_deleted_message(10, 40, failures),
         {L::Error, "Some photos were not deleted",
          "10 of 40 photos could not be deleted and are back in the contact sheet.\n\n" + listed +
              "\n\u2026and 2 more (see the log)."}},
        // Only a sidecar failed while its item's files went: nothing came back.
        {photos_not_deleted_message(0, 1, {{"A001.xmp", "Permission denied"}}),
         {L::Error, "Some photos were not deleted",
          "0 of 1 photos could not be deleted and are back in the contact sheet.\n\nA001.xmp: Permission denied"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.title);
        EXPECT_EQ(c.made, c.expected);
    }
}

}  // namespace
}  // namespace reelwarden::ui::shell

REELWARDEN_GUI_TEST_MAIN()
