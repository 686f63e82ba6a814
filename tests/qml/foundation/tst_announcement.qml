import QtQuick
import QtQuick.Window
import QtTest
import Reelwarden

// A notification is said by showing: a second after it is made or changed, each time, never from a
// window off screen, and not again when its window shows once more.
TestCase {
    id: test
    name: "Announcement"
    when: windowShown
    visible: true
    width: 200
    height: 100

    Component { id: notice_component; Announcement {} }
    Component {
        id: window_component
        Window {
            property alias notice: notice
            width: 100
            height: 100
            Announcement { id: notice; text: "Transfer complete" }
        }
    }

    function test_said_after_a_second_and_again_on_each_change() {
        const notice = createTemporaryObject(notice_component, test, {text: "Transfer complete"})
        compare(notice.Accessible.role, Accessible.Notification)
        compare(notice.Accessible.name, "Transfer complete")
        verify(!notice.visible, "made showing, it would join the window unsaid")
        wait(500)
        verify(!notice.visible, "not before its second")
        tryVerify(() => notice.visible, 2000, "said")
        notice.text = "Transfer complete with warnings"
        verify(!notice.visible, "hidden again to be said again")
        tryVerify(() => notice.visible, 2000, "the new text said")
        notice.show_again()
        verify(!notice.visible)
        tryVerify(() => notice.visible, 2000, "the same text said again")
    }

    function test_nothing_to_say_is_not_said() {
        const notice = createTemporaryObject(notice_component, test)
        wait(1500)
        verify(!notice.visible)
    }

    function test_a_window_off_screen_says_nothing() {
        const shown = createTemporaryObject(window_component, null, {visible: true})
        tryVerify(() => shown.notice.visible, 2000, "said while its window shows")
        shown.visible = false
        tryVerify(() => !shown.notice.visible, 1000, "its window hidden, it is no longer shown")
        shown.notice.text = "Ingest failed"
        wait(1500)
        verify(!shown.notice.visible, "a change while its window is hidden is not said")
        shown.visible = true
        wait(1500)
        verify(!shown.notice.visible, "nor when its window shows again")
    }
}
