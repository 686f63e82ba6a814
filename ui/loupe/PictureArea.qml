import QtQuick
import Reelwarden
import "loupe_text.js" as LoupeText
import "../controls/cell_text.js" as CellText

// The loupe's picture area: the picture fitted with its aspect kept, or zoomed and pannable, the
// clipping overlay over it, the video placeholder until a first frame, the audio view in place of a
// picture for a recording, the file-type badge and the zoom badge. An item that has no picture and
// cannot get one shows its kind's pictogram with the reason, as the grid's cell shows its placeholder.
Rectangle {
    id: root
    property int zoom_percent
    readonly property int media_kind: LoupeWindowState.media_kind
    readonly property int effective_width: LoupeWindowState.image_width > 0 ? LoupeWindowState.image_width
                                                                            : LoupeWindowState.frame_width
    readonly property bool zoomed: LoupeWindowState.zoom_enabled && media_kind !== MediaType.Audio
    readonly property real picture_aspect: LoupeText.picture_aspect(LoupeWindowState.frame_width,
                                                                    LoupeWindowState.frame_height,
                                                                    fitted.implicitWidth, fitted.implicitHeight)
    readonly property real fitted_picture_width: Math.min(width - 32, picture_aspect * (height - 32))

    color: Theme.backdrop
    clip: true
    // The loupe's keys act on what it shows: the picture is where the keyboard rests for them, a Tab
    // stop read by the item's name.
    activeFocusOnTab: true
    Accessible.role: Accessible.Graphic
    Accessible.name: LoupeWindowState.file_name
    // What the loupe's keys change of the item shown is heard on the picture that has them: its marks,
    // whether a clip plays and whether the item is selected.
    Accessible.description: CellText.marks(LoupeWindowState.shown_rating,
                                           Theme.label_names[LoupeWindowState.shown_color_label] || "")
                            + (LoupeWindowState.is_playing ? ", playing" : "")
    Accessible.selectable: true
    Accessible.selected: LoupeWindowState.shown_selected

    PictureItem {
        id: fitted
        objectName: "fitted_picture"
        x: 16
        y: 16
        width: root.width - 32
        height: root.height - 32
        visible: !root.zoomed
        image: LoupeWindowState.picture
    }
    Loader {
        objectName: "clipping_overlay"
        active: LoupeWindowState.clipping_mode > 0 && root.media_kind !== MediaType.Audio && !LoupeWindowState.zoom_enabled
        x: 16
        y: 16
        width: root.width - 32
        height: root.height - 32
        sourceComponent: PictureItem { image: LoupeWindowState.clipping_overlay }
    }
    Loader {
        objectName: "zoom_view"
        active: root.zoomed && root.effective_width > 0
        anchors.fill: parent
        sourceComponent: ZoomView {}
    }
    readonly property bool shows_note: LoupeWindowState.picture_note !== "" && fitted.implicitWidth <= 0
                                       && media_kind !== MediaType.Audio
    Loader {
        objectName: "video_placeholder"
        active: root.media_kind === MediaType.Video && fitted.implicitWidth <= 0 && !root.shows_note
        x: (root.width - 64) / 2
        y: (root.height - 64) / 2
        width: 64
        height: 64
        sourceComponent: Icon {
            source: "video"
            color: Theme.text_secondary
        }
    }
    Loader {
        objectName: "picture_note"
        active: root.shows_note
        anchors.centerIn: parent
        width: Math.min(root.width - 64, 480)
        sourceComponent: Column {
            spacing: 12
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                source: root.media_kind === MediaType.Video ? "video" : "picture"
                color: Theme.text_secondary
            }
            RegularLabel {
                objectName: "picture_note_text"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: Theme.text_secondary
                text: LoupeWindowState.picture_note
            }
        }
    }
    Loader {
        objectName: "audio_view"
        active: root.media_kind === MediaType.Audio
        anchors.fill: parent
        sourceComponent: AudioView {}
    }
    Loader {
        objectName: "file_type_badge"
        active: LoupeWindowState.file_types !== "" && root.media_kind !== MediaType.Audio
        // Pinned to the area's corner while zoomed, else 8 inside the fitted picture's corner.
        x: root.zoomed ? 16 : (root.width - 32 - root.fitted_picture_width) / 2 + 16 + 8
        y: root.zoomed ? root.height - 36
                       : (root.height - 32 + root.fitted_picture_width / root.picture_aspect) / 2 + 16 - 20 - 8
        sourceComponent: Badge {
            icon: root.media_kind === MediaType.Video ? "video" : root.media_kind === MediaType.Audio ? "waveform" : "media-photo"
            text: LoupeWindowState.file_types
        }
    }
    Loader {
        objectName: "zoom_badge"
        active: root.media_kind !== MediaType.Audio && root.zoom_percent > 0
        x: root.width - 136
        y: 16
        width: 120
        height: 28
        sourceComponent: ZoomBadge { percent: root.zoom_percent }
    }
}
