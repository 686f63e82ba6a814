import QtQuick
import QtQuick.Layouts
import Reelwarden

// Color Profiles: the default profile, chosen from the built-in and the installed ones (the last
// entry, "Other…", asks for a file instead), a warning while the stored one cannot be used, and the
// colour-management switches.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 32 + 580 + 32
    implicitHeight: 24 + column.implicitHeight + 32

    function edited() { page.state.setting_edited() }

    ColumnLayout {
        id: column
        objectName: "ColorColumn"
        x: 32
        y: 24
        width: 580
        spacing: 8

        PrefsSectionTitle { text: "Default profile"; Layout.fillWidth: true }
        Dropdown {
            objectName: "DefaultProfile"
            label: "Default profile"
            model: page.state.profile_names
            current_index: page.state.selected_profile
            Layout.preferredWidth: 420
            onSelected: index => {
                page.state.selected_profile = index
                if (index === count - 1) page.state.choose_profile()
                else page.edited()
            }
        }
        Loader {
            objectName: "ProfileWarning"
            active: page.state.profile_message !== ""
            visible: active
            Layout.fillWidth: true
            sourceComponent: RegularLabel {
                text: page.state.profile_message
                color: Theme.warning
                wrapMode: Text.WordWrap
            }
        }
        SmallText {
            text: "Used for photos with no embedded profile and an EXIF color space that is neither sRGB nor Adobe RGB. The list has the built-in profiles and those installed on this computer; Other… adds an ICC file (a copy is kept with the settings)."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Display"; Layout.fillWidth: true }
        CheckBox {
            objectName: "ManageThumbnails"
            text: "Color manage thumbnails for display"
            checked: page.state.manage_thumbnails
            Layout.minimumWidth: 580
            onToggled: value => { page.state.manage_thumbnails = value; page.edited() }
        }
        CheckBox {
            objectName: "ManagePreviews"
            text: "Color manage previews for display"
            checked: page.state.manage_previews
            Layout.minimumWidth: 580
            onToggled: value => { page.state.manage_previews = value; page.edited() }
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Ingest"; Layout.fillWidth: true }
        CheckBox {
            objectName: "EmbedInJpegs"
            text: "Embed ICC profile into camera JPEGs during copy"
            checked: page.state.embed_in_jpegs
            Layout.minimumWidth: 580
            onToggled: value => { page.state.embed_in_jpegs = value; page.edited() }
        }
        SmallText {
            text: "Adds the profile to copies only; originals on the card are never changed."
            Layout.leftMargin: 24
            Layout.fillWidth: true
        }
    }
}
