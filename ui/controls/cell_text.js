.pragma library
// What assistive technology reads of a card besides its name.

// "3 stars, Red label"; "No rating, no color label". `label_name` is the colour label's name
// (Theme.label_names), empty for none.
function marks(rating, label_name) {
    const stars = rating === 1 ? "1 star" : rating > 0 ? rating + " stars" : "No rating"
    const label = label_name ? label_name + " label" : "no color label"
    return stars + ", " + label
}
