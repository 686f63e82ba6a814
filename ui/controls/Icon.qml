import QtQuick
import Reelwarden

// A pictogram of resources/icons painted in one colour; 16 x 16 unless the host sizes it.
Item {
    id: root
    property string source          // the pictogram's name, e.g. "folder"; empty draws nothing
    property color color: Theme.text

    width: 16
    height: 16
    // The pictograms' own frame; without one there is nothing to lay out.
    implicitWidth: source === "" ? 0 : 16
    implicitHeight: source === "" ? 0 : 16
    Accessible.role: Accessible.Graphic

    Image {
        anchors.fill: parent
        visible: root.source !== ""
        // The provider reads the colour as hex digits: '#' would begin a URL fragment.
        source: root.source === "" ? "" : "image://icon/" + root.source + "/" + String(root.color).substring(1)
        sourceSize: Qt.size(Math.ceil(root.width * Screen.devicePixelRatio),
                            Math.ceil(root.height * Screen.devicePixelRatio))
    }
}
