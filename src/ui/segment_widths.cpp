/*
 * Computes segment widths in one pass when there is room to share out and in repeated passes when
 * there is too little; the QML method only converts its lists and calls the same function.
 */
#include "ui/segment_widths.h"

#include <algorithm>
#include <numeric>

namespace reelwarden::ui {

std::vector<double> segment_widths(const std::vector<double>& preferred, double minimum, double inner, double gap) {
    std::vector<double> widths;
    widths.reserve(preferred.size());
    for (double width : preferred) widths.push_back(std::max(width, minimum));
    if (widths.empty()) return widths;
    // The empty list has returned by now; its size() - 1 would wrap around, being unsigned.
    const double gaps = gap * static_cast<double>(widths.size() - 1);
    double spare = inner - gaps - std::accumulate(widths.begin(), widths.end(), 0.0);
    if (spare >= 0) {
        for (double& width : widths) width += spare / static_cast<double>(widths.size());
        return widths;
    }
    // Shrink those still above the minimum in equal shares until the shortfall is gone or all sit at it.
    while (spare < -1e-9) {
        // Each pass ends the shortfall or brings a segment down to the minimum, so the loop ends;
        // the small tolerance ignores rounding. Widths 100, 50, 30 with minimum 20, inner 120 and
        // no gap are 60 short: shares of 20 give 80, 30, 20, still 10 short, then shares of 5 give
        // 75, 25, 20.
        const auto shrinkable = std::count_if(widths.begin(), widths.end(), [&](double w) { return w > minimum; });
        if (shrinkable == 0) break;
        const double share = -spare / static_cast<double>(shrinkable);
        for (double& width : widths) {
            if (width <= minimum) continue;
            const double taken = std::min(share, width - minimum);
            width -= taken;
            spare += taken;
        }
    }
    return widths;
}

QVariantList SegmentLayout::widths(const QVariantList& preferred, double minimum, double inner, double gap) const {
    std::vector<double> numbers;
    numbers.reserve(preferred.size());
    for (const QVariant& width : preferred) numbers.push_back(width.toDouble());
    QVariantList result;
    for (double width : segment_widths(numbers, minimum, inner, gap)) result.append(width);
    return result;
}

}  // namespace reelwarden::ui
