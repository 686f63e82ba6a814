.pragma library
.import "../controls/key_text.js" as KeyText
.import "../controls/stepping.js" as Stepping
.import Reelwarden 1.0 as Reelwarden
// The loupe window's own derived values: the zoom percent, the header's information line, the names
// its key scope passes on, and the fitted picture's aspect.

// The percent of the picture's own pixels shown: the zoom factor while zoomed, else the fitted width
// against the picture's width in device pixels; 0 without a picture. Not a number counts as 0, and
// the result stays within the int range.
function zoom_percent(zoomed, zoom_factor, frame_width, fitted_width, reference_width, device_scale) {
    let percent
    if (zoomed) percent = zoom_factor * 100
    else if (!(frame_width > 0)) return 0
    else percent = fitted_width * 100 / reference_width * device_scale
    return Stepping.saturate_int(Math.round(percent))
}

// The width the zoom percent compares the shown width with: the image's own width, turned as the picture
// is shown (a clip's size is its stored one, and a clip recorded upright is shown turned a quarter), else
// the picture's width.
function reference_width(image_width, image_height, frame_width, frame_height) {
    if (!(image_width > 0)) return frame_width
    const turned = image_height > 0 && frame_height > 0 && frame_width > 0
                   && (image_width > image_height) !== (frame_width > frame_height)
                   && image_width !== image_height && frame_width !== frame_height
    return turned ? image_height : image_width
}

// "6000 × 4000 · 17% · 12 of 240", "4K · 25 fps · 00:01:10 · 3 of 9"; without items no position piece.
function info_text(media_kind, clip_info, frame_width, frame_height, image_width, image_height, zoom_percent,
                   current_index, item_count) {
    let size = ""
    if (media_kind !== Reelwarden.MediaType.Photo) {
        size = clip_info !== "" ? clip_info + " · " : ""
    } else if (frame_width >= 1) {
        const width = image_width >= 1 ? image_width : frame_width
        const height = image_width >= 1 ? image_height : frame_height
        size = width + " × " + height + " · " + zoom_percent + "% · "
    }
    if (item_count <= 0) return size.endsWith(" · ") ? size.slice(0, -3) : size
    return size + (current_index + 1) + " of " + item_count
}

// The six named keys, and what every other key types (its code when it types nothing).
function key_name(key, text, control) {
    switch (key) {
    case Qt.Key_Left: return "left"
    case Qt.Key_Right: return "right"
    case Qt.Key_Home: return "home"
    case Qt.Key_End: return "end"
    case Qt.Key_Escape: return "escape"
    }
    const typed = KeyText.typed(key, text, control)
    if (typed === " ") return "space"
    return typed !== "" ? typed : String(key)
}

// Whether `item` is a text editor (a TextInput or TextEdit, which both have a text cursor and mouse
// selection).
function edits_text(item) {
    return item !== null && item !== undefined && item.cursorPosition !== undefined && item.selectByMouse !== undefined
}

// Width over height of the picture shown: the frame's size, else the picture's own, else 3:2.
function picture_aspect(frame_width, frame_height, picture_width, picture_height) {
    if (frame_height >= 1 && frame_width > 0) return frame_width / frame_height
    if (picture_height >= 1 && picture_width > 0) return picture_width / picture_height
    return 1.5
}
