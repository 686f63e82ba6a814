import QtQuick
import QtQuick.Layouts
import Reelwarden

// Files & cache: deleting and extensions, and the thumbnail disk cache on the left; the memory
// cache and the sort cache on the right. The numbers stay as typed; the controller reads and
// bounds them. The "Empty now" buttons wait while their cache is measured or emptied.
Item {
    id: page
    readonly property var state: PreferencesWindowState

    // The size its columns are laid out for: a smaller window scrolls the page.
    implicitWidth: 1040
    implicitHeight: 24 + Math.max(left.implicitHeight, right.implicitHeight) + 32

    function edited() { page.state.setting_edited() }

    ColumnLayout {
        id: left
        objectName: "FilesLeft"
        z: 1  // a caption longer than the column stays readable over the right one
        x: 32
        y: 24
        width: 472
        spacing: 8

        PrefsSectionTitle { text: "Files"; Layout.fillWidth: true }
        CheckBox {
            objectName: "DeleteToBin"
            text: "Move photos to the " + DesktopWords.trash + " when deleting"
            checked: page.state.delete_to_bin
            Layout.minimumWidth: 472
            onToggled: value => { page.state.delete_to_bin = value; page.edited() }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BodyText { text: "File extensions:"; Layout.fillHeight: true }
            Dropdown {
                objectName: "ExtensionCase"
                label: "File extensions"
                model: ["Keep the camera's extensions", "Lowercase (.jpg, .arw)", "Uppercase (.JPG, .ARW)"]
                current_index: page.state.extension_case
                Layout.fillWidth: true
                Layout.minimumWidth: 120
                onSelected: index => { page.state.extension_case = index; page.edited() }
            }
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Disk cache"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BodyText { text: "Location:"; Layout.preferredWidth: 70; Layout.fillHeight: true }
            TextField {
                objectName: "CacheLocation"
                label: "Location:"
                text: page.state.cache_location
                placeholder_text: page.state.default_cache_folder
                monospace: true
                Layout.fillWidth: true
                Layout.minimumWidth: 80
                onEdited: text => { page.state.cache_location = text; page.edited() }
            }
            PushButton {
                objectName: "BrowseCache"
                text: "Browse…"
                onClicked: page.state.choose_cache_folder()
            }
        }
        SmallText { text: "Changes to the location take effect on relaunch."; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BodyText { text: "Size:"; Layout.preferredWidth: 70; Layout.fillHeight: true }
            UnitNumberField {
                objectName: "CacheSize"
                label: "Size:"
                unit: "MB (100 to 4194303)"
                value_text: page.state.cache_size_text
                Layout.fillWidth: true
                onEdited: text => { page.state.cache_size_text = text; page.edited() }
            }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BodyText { text: "Reserve:"; Layout.preferredWidth: 70; Layout.fillHeight: true }
            UnitNumberField {
                objectName: "CacheReserve"
                label: "Reserve:"
                unit: "MB free on the cache volume"
                value_text: page.state.cache_reserve_text
                Layout.fillWidth: true
                onEdited: text => { page.state.cache_reserve_text = text; page.edited() }
            }
        }
        CheckBox {
            objectName: "EmptyOnExit"
            text: "Empty cache on exit"
            checked: page.state.empty_on_exit
            Layout.minimumWidth: 472
            onToggled: value => { page.state.empty_on_exit = value; page.edited() }
        }
        RowLayout {
            spacing: 12
            CheckBox {
                objectName: "CacheExpire"
                text: "Remove cached files older than"
                checked: page.state.cache_expire
                Layout.alignment: Qt.AlignTop
                onToggled: value => { page.state.cache_expire = value; page.edited() }
            }
            UnitNumberField {
                objectName: "CacheExpireDays"
                label: "Remove cached files older than"
                unit: "days"
                value_text: page.state.cache_expire_days_text
                enabled: page.state.cache_expire
                onEdited: text => { page.state.cache_expire_days_text = text; page.edited() }
            }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SmallText {
                objectName: "DiskCacheStatus"
                text: page.state.disk_cache_status
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            PushButton {
                objectName: "EmptyDiskCache"
                text: "Empty now"
                enabled: !page.state.disk_cache_busy
                Layout.alignment: Qt.AlignTop
                onClicked: page.state.empty_disk_cache()
            }
        }
    }

    ColumnLayout {
        id: right
        objectName: "FilesRight"
        x: 536
        y: 24
        width: page.width - 536 - 32
        spacing: 8

        PrefsSectionTitle { text: "Memory cache"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            BodyText { text: "Size:"; Layout.fillHeight: true }
            ValueSlider {
                objectName: "MemoryShare"
                Accessible.name: "Memory cache size"
                unit: "%"
                from: 0
                to: 100
                step: 1
                moves_only: true
                value: page.state.memory_percent
                Layout.fillWidth: true
                Layout.preferredHeight: 20
                onMoved: value => { page.state.memory_percent = Math.round(value); page.edited() }
            }
            BodyText {
                objectName: "MemoryText"
                text: page.state.memory_text
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: 130
                Layout.fillHeight: true
            }
        }
        SmallText {
            text: "Holds recently viewed thumbnails and previews. A larger cache browses faster; choose a smaller one if memory is tight."
            Layout.fillWidth: true
        }
        Item { Layout.preferredHeight: 12 }
        Divider { Layout.fillWidth: true; Layout.preferredHeight: 1 }
        Item { Layout.preferredHeight: 12 }
        PrefsSectionTitle { text: "Sort cache"; Layout.fillWidth: true }
        RowLayout {
            spacing: 12
            CheckBox {
                objectName: "SortExpire"
                text: "Remove entries older than"
                checked: page.state.sort_expire
                Layout.alignment: Qt.AlignTop
                onToggled: value => { page.state.sort_expire = value; page.edited() }
            }
            UnitNumberField {
                objectName: "SortExpireDays"
                label: "Remove entries older than"
                unit: "days"
                value_text: page.state.sort_expire_days_text
                enabled: page.state.sort_expire
                onEdited: text => { page.state.sort_expire_days_text = text; page.edited() }
            }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            SmallText {
                objectName: "SortCacheStatus"
                text: page.state.sort_cache_status
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            PushButton {
                objectName: "EmptySortCache"
                text: "Empty now"
                enabled: !page.state.sort_cache_busy
                Layout.alignment: Qt.AlignTop
                onClicked: page.state.empty_sort_cache()
            }
        }
        SmallText { text: "Speeds up sorting and filtering when you reopen a folder."; Layout.fillWidth: true }
    }
}
