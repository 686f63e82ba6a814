import QtQuick
import QtQuick.Layouts
import Reelwarden

// A field's title in the account editor: 8 above its text, so 16 separate it from the field before.
PrefsSectionTitle {
    verticalAlignment: Text.AlignBottom
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight + 8
}
