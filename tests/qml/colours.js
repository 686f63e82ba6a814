.pragma library

// Whether `actual` is `expected` within `tolerance` per channel (0-255): pictogram strokes of
// 1.5 px cover no pixel fully, so sampled icon pixels blend a little with the background.
function near(actual, expected, tolerance) {
    const e = Qt.color(expected)
    const limit = (tolerance === undefined ? 16 : tolerance) / 255
    return Math.abs(actual.r - e.r) <= limit && Math.abs(actual.g - e.g) <= limit
        && Math.abs(actual.b - e.b) <= limit
}
