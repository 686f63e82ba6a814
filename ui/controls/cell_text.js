.pragma library
// What assistive technology reads of a card besides its name.

const LABEL_NAMES = ["", "Red", "Yellow", "Green", "Blue", "Purple"]

// "Red" … "Purple" for the labels 1 to 5; empty for none or any other value.
function label_name(color_label) {
    return LABEL_NAMES[color_label] || ""
}

// "3 stars, Red label"; "No rating, no color label".
function marks(rating, color_label) {
    const stars = rating === 1 ? "1 star" : rating > 0 ? rating + " stars" : "No rating"
    const label = label_name(color_label) ? label_name(color_label) + " label" : "no color label"
    return stars + ", " + label
}
