.pragma library
// Picking a step from a pointer position. JavaScript's Math.round rounds halves up (-2.5 gives -2);
// the stops round halves away from zero and a position converts to an int with saturation.

function round_half_away(value) {
    return value < 0 ? -Math.round(-value) : Math.round(value)
}

// NaN gives 0; values beyond the 32-bit range give its ends.
function saturate_int(value) {
    if (Number.isNaN(value)) return 0
    return Math.max(-2147483648, Math.min(2147483647, value))
}

// The stop nearest to `position` along steps `step_width` apart, for `count` stops; 0 without stops.
function nearest_stop(position, step_width, count) {
    let stop = saturate_int(round_half_away(position / step_width))
    stop = Math.min(stop, count - 1)
    return stop < 1 ? 0 : stop
}
