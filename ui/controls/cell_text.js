.pragma library
// What assistive technology reads of a card besides its name.

const LABEL_NAMES = ["", "Red", "Yellow", "Green", "Blue", "Purple"]

// "3 stars, Red label"; "No rating, no color label".
function marks(rating, color_label) {
    const stars = rating === 1 ? "1 star" : rating > 0 ? rating + " stars" : "No rating"
    const label = LABEL_NAMES[color_label] ? LABEL_NAMES[color_label] + " label" : "no color label"
    return stars + ", " + label
}
