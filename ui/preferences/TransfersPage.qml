import QtQuick
import QtQuick.Layouts
import Reelwarden

// Transfers: moving on one volume, checksums, transfer logs on the left; the default verification
// and its override by source names on the right. The checksum box is forced on while the
// verification or an ASC MHL needs checksums; the forced form writes nothing, so the stored choice
// comes back with the editable one.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 1040
    implicitHeight: 24 + Math.max(left.implicitHeight, right.implicitHeight) + 32

    readonly property var verification_names: ["Transfer", "Source", "Source and destination"]

    function edited() { page.state.setting_edited() }

    PageColumn {
        id: left
        objectName: "TransfersLeft"
        x: 32
        y: 24
        width: 472
        height: page.height - 56

        PrefsSectionTitle { text: "Transfer"; Layout.fillWidth: true }
        CheckBox {
            objectName: "MoveSameVolume"
            text: "Move instead of copy when source and destination are on the same volume"
            checked: page.state.move_same_volume
            wraps: true
            Layout.preferredWidth: 472
            onToggled: value => { page.state.move_same_volume = value; page.edited() }
        }
        PrefsNote {
            text: "Originals leave the source. Never with a Backup destination; leave off for camera cards."
            Layout.preferredWidth: 448
            Layout.leftMargin: 24
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Checksum"; Layout.fillWidth: true }
        Loader {
            objectName: "ForcedChecksums"
            active: page.state.checksums_required
            visible: active
            Layout.minimumWidth: 472
            Layout.preferredHeight: 28
            sourceComponent: CheckBox {
                text: "Generate XXH64BE checksums"
                checked: true
                enabled: false
            }
        }
        Loader {
            objectName: "EditableChecksums"
            active: !page.state.checksums_required
            visible: active
            Layout.minimumWidth: 472
            Layout.preferredHeight: 28
            sourceComponent: CheckBox {
                text: "Generate XXH64BE checksums"
                checked: page.state.checksums
                onToggled: value => { page.state.checksums = value; page.edited() }
            }
        }
        PrefsNote {
            objectName: "ChecksumNote"
            text: page.state.checksum_note
            Layout.preferredWidth: 448
            Layout.leftMargin: 24
        }
        SectionDivider {}
        PrefsSectionTitle { text: "Paper trail"; Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CheckBox {
                objectName: "IncludeLogs"
                text: "Include transfer logs"
                checked: page.state.include_logs
                Layout.alignment: Qt.AlignTop
                onToggled: value => { page.state.include_logs = value; page.edited() }
            }
            Dropdown {
                objectName: "LogFormat"
                label: "Transfer log format"
                model: ["ASC MHL", "CSV"]
                current_index: page.state.log_format
                enabled: page.state.include_logs
                Layout.preferredWidth: 140
                Layout.preferredHeight: 32
                onSelected: index => { page.state.log_format = index; page.edited() }
            }
            BodyText {
                text: "on each destination"
                enabled: page.state.include_logs
                Layout.alignment: Qt.AlignVCenter
            }
            Item { Layout.fillWidth: true }
        }
        PrefsNote {
            objectName: "PaperTrailNote"
            text: page.state.paper_trail_note
            Layout.preferredWidth: 448
            Layout.leftMargin: 24
        }
    }

    PageColumn {
        id: right
        objectName: "TransfersRight"
        x: 536
        y: 24
        width: page.width - 536 - 32
        height: page.height - 56
        spacing: 16

        Rectangle {
            objectName: "VerificationCard"
            Layout.fillWidth: true
            Layout.preferredHeight: card.implicitHeight + 48
            radius: 10
            color: Theme.surface_3
            border.width: 1
            border.color: Theme.border
            ColumnLayout {
                id: card
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 4
                PrefsSectionTitle { id: verification_title; text: "Verification"; Layout.fillWidth: true }
                // The three choices are one radio group named by its title, as General's groups are: one Tab
                // stop, the choice made, whose arrows move to the choice before or after it, round the ends,
                // and make it.
                ColumnLayout {
                    id: verification_group
                    objectName: "VerificationGroup"
                    spacing: 4
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Grouping
                    Accessible.name: verification_title.text
                    function step(from: int, by: int) {
                        const to = (from + by + verification_choices.count) % verification_choices.count
                        const next = verification_choices.itemAt(to).button
                        next.forceActiveFocus(Qt.OtherFocusReason)
                        next.clicked()
                    }
                    Repeater {
                        id: verification_choices
                        model: [
                            "Compares file sizes of sources and destinations. Fastest. Do not use it if you plan to erase your sources.",
                            "Reads every source file a second time and compares checksums, to rule out read errors. Destinations are verified by file size.",
                            "Reads back every copy and compares its checksum with the source's. Typically takes twice as long as Transfer verification."]
                        ColumnLayout {
                            id: choice
                            required property int index
                            required property string modelData
                            property alias button: radio
                            spacing: 4
                            Layout.fillWidth: true
                            Item {
                                visible: choice.index > 0
                                Layout.preferredHeight: 8
                            }
                            RowLayout {
                                spacing: 12
                                RadioButton {
                                    id: radio
                                    objectName: "Verification" + choice.index
                                    text: page.verification_names[choice.index]
                                    checked: page.state.verification === choice.index
                                    activeFocusOnTab: checked
                                    Keys.onUpPressed: verification_group.step(choice.index, -1)
                                    Keys.onLeftPressed: verification_group.step(choice.index, -1)
                                    Keys.onDownPressed: verification_group.step(choice.index, 1)
                                    Keys.onRightPressed: verification_group.step(choice.index, 1)
                                    onClicked: { page.state.verification = choice.index; page.edited() }
                                }
                                Loader {
                                    active: choice.index === 2
                                    visible: active
                                    Layout.alignment: Qt.AlignVCenter
                                    sourceComponent: DefaultBadge {}
                                }
                            }
                            PrefsNote {
                                text: choice.modelData
                                Layout.fillWidth: true
                                Layout.leftMargin: 24
                            }
                        }
                    }
                }
                Item { Layout.preferredHeight: 16 }
                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    Icon {
                        source: "info"
                        color: Theme.text_secondary
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        Layout.alignment: Qt.AlignTop
                    }
                    PrefsNote {
                        text: "Eject is offered only after the chosen verification succeeds. This is the default for Transfer options; each transfer can change it."
                        Layout.fillWidth: true
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            CheckBox {
                objectName: "OverrideVerification"
                text: "Always use"
                // The sentence its row begins, told whole: its caption alone does not say what it is for.
                Accessible.description: "a verification of its own, chosen beside it, for sources whose names match those below"
                checked: page.state.override_verification
                onToggled: value => { page.state.override_verification = value; page.edited() }
            }
            Dropdown {
                objectName: "OverrideMode"
                label: "Always use"
                model: page.verification_names
                current_index: page.state.override_mode
                enabled: page.state.override_verification
                Layout.preferredWidth: 200
                Layout.preferredHeight: 32
                onSelected: index => { page.state.override_mode = index; page.edited() }
            }
            Item { Layout.fillWidth: true }
        }
        // Under the choice, as the sentence goes on: beside it there is no room to read it whole.
        BodyText {
            objectName: "OverrideCaption"
            text: "when source names match…"
            enabled: page.state.override_verification
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: -8
        }
        TextField {
            objectName: "OverrideNames"
            label: "when source names match…"
            text: page.state.override_names
            placeholder_text: "EOS_DIGITAL;UNTITLED;A*_*"
            monospace: true
            enabled: page.state.override_verification
            Layout.fillWidth: true
            Layout.minimumWidth: 80
            Layout.preferredHeight: 32
            onEdited: text => { page.state.override_names = text; page.edited() }
        }
        PrefsNote {
            objectName: "OverrideNote"
            text: "Separate names with semicolons. * matches any text."
            enabled: page.state.override_verification
            Layout.fillWidth: true
        }
    }
}
