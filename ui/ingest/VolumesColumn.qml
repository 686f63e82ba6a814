import QtQuick
import Reelwarden

// The Volumes column: one tile per volume and cloud account, then the "Choose folder…" tile.
Item {
    id: root
    objectName: "volumes"

    Column {
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        SectionCard {
            width: parent.width
            title: "Volumes"
            subtitle: "Drag a volume to Sources or Destinations"
        }
        Flow {
            objectName: "tiles"
            width: parent.width
            spacing: 16

            Repeater {
                objectName: "VolumeRows"
                model: IngestWindowState.volumes
                VolumeRow {}
            }
            ChooseFolderTile {}
        }
    }
}
