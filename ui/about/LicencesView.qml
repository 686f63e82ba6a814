import QtQuick
import Reelwarden

// The Licences window's content: the searchable list at the left, the selected entry at the right,
// the buttons below. Everything shown comes from the state; every action goes to it.
Item {
    id: root
    property LicencesWindowState window_state
    readonly property LicencesWindowState s: window_state

    implicitWidth: 960
    implicitHeight: 680

    Item {
        id: body
        width: root.width
        height: root.height - 1 - 64

        Rectangle {
            id: sidebar
            width: 280
            height: body.height
            color: Theme.dark ? "#202022" : "#ECECEC"

            TextField {
                id: search
                objectName: "search_field"
                label: "Search"
                x: 12
                y: 12
                width: 256
                icon: "search"
                placeholder_text: "Search components and licences"
                text: root.s.search_text
                onEdited: value => {
                    root.s.search_text = value
                    root.s.search_edited(value)
                }
            }

            LicenceList {
                id: list
                objectName: "licence_list"
                x: 12
                y: 52
                width: 256
                height: sidebar.height - 64
                window_state: root.s
            }
            Loader {
                x: list.x
                y: list.y
                active: list.activeFocus
                visible: active
                sourceComponent: FocusRing { target: list; margin: 2; radius: 6 }
            }
        }

        Rectangle {
            x: 280
            width: 1
            height: body.height
            color: Theme.border
        }

        LicenceDetailPane {
            x: 281
            width: body.width - 281
            height: body.height
            window_state: root.s
        }
    }

    Rectangle {
        y: body.height
        width: root.width
        height: 1
        color: Theme.border
    }

    Item {
        y: body.height + 1
        width: root.width
        height: 64
        PushButton {
            x: 16
            y: 16
            text: "Save notices as text…"
            onClicked: root.s.save_notices()
        }
        PushButton {
            x: root.width - 16 - width
            y: 16
            kind: "primary"
            text: "Close"
            onClicked: root.s.close()
        }
    }
}
