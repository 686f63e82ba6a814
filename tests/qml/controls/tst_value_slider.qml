import QtQuick
import QtTest
import Reelwarden

// The slider's keys and its accessible actions, each asking the host for the value it names, or for
// nothing where the slider already shows it.
TestCase {
    id: test
    name: "ValueSlider"
    when: windowShown
    visible: true
    width: 400
    height: 200

    Item {
        id: host
        property real size: 160
        property real share: 50
        ValueSlider { id: sizes; x: 10; y: 10; width: 120; from: 96; to: 256; value: host.size
                      onMoved: v => host.size = v }
        // Without a step, a key moves a tenth of the range.
        ValueSlider { id: shares; x: 10; y: 60; width: 120; from: 0; to: 200; step: 0; value: host.share
                      onMoved: v => host.share = v }
    }
    SignalSpy { id: size_moves; target: sizes; signalName: "moved" }
    SignalSpy { id: share_moves; target: shares; signalName: "moved" }

    function init() {
        host.size = 160
        host.share = 50
        size_moves.clear()
        share_moves.clear()
    }

    function test_keys_data() {
        return [{ tag: "Left", key: Qt.Key_Left, at: 160, asked: 159 },
                { tag: "Down", key: Qt.Key_Down, at: 160, asked: 159 },
                { tag: "Right", key: Qt.Key_Right, at: 160, asked: 161 },
                { tag: "Up", key: Qt.Key_Up, at: 160, asked: 161 },
                { tag: "Page Up", key: Qt.Key_PageUp, at: 160, asked: 176 },
                { tag: "Page Down", key: Qt.Key_PageDown, at: 160, asked: 144 },
                { tag: "Home", key: Qt.Key_Home, at: 160, asked: 96 },
                { tag: "End", key: Qt.Key_End, at: 160, asked: 256 },
                { tag: "Page Up near the end", key: Qt.Key_PageUp, at: 250, asked: 256 },
                { tag: "Page Down near the start", key: Qt.Key_PageDown, at: 100, asked: 96 },
                { tag: "Right at the end", key: Qt.Key_Right, at: 256, asked: null },
                { tag: "Home at the start", key: Qt.Key_Home, at: 96, asked: null },
                { tag: "Left from past the end", key: Qt.Key_Left, at: 999, asked: 255 },
                { tag: "a letter", key: Qt.Key_A, at: 160, asked: null },
                { tag: "stepless Right", slider: "shares", key: Qt.Key_Right, at: 50, asked: 70 },
                { tag: "stepless Down", slider: "shares", key: Qt.Key_Down, at: 50, asked: 30 },
                { tag: "stepless Page Up", slider: "shares", key: Qt.Key_PageUp, at: 50, asked: 70 }]
    }
    // Sets the host's value to `data.at`, does `act` to the slider of `data` and checks what it asked for.
    function check_asked(data, act) {
        const stepless = data.slider === "shares"
        const slider = stepless ? shares : sizes
        const moves = stepless ? share_moves : size_moves
        if (stepless) host.share = data.at
        else host.size = data.at
        act(slider)
        if (data.asked === null) {
            compare(moves.count, 0, "nothing asked")
        } else {
            compare(moves.count, 1)
            compare(moves.signalArguments[0][0], data.asked)
        }
    }
    function test_keys(data) {
        check_asked(data, slider => {
            slider.forceActiveFocus()
            verify(slider.activeFocus)
            keyClick(data.key)
        })
    }

    function test_accessible_actions_data() {
        return [{ tag: "increase", action: "increase", at: 160, asked: 161 },
                { tag: "decrease", action: "decrease", at: 160, asked: 159 },
                { tag: "increase at the end", action: "increase", at: 256, asked: null },
                { tag: "stepless increase", slider: "shares", action: "increase", at: 50, asked: 70 },
                { tag: "stepless decrease at the start", slider: "shares", action: "decrease", at: 0, asked: null }]
    }
    function test_accessible_actions(data) {
        check_asked(data, slider => {
            if (data.action === "increase") slider.Accessible.increaseAction()
            else slider.Accessible.decreaseAction()
        })
    }
}
