#pragma once
// Widths of the segments of a segmented control: Qt 6.4 layouts have no stretch factors, so the
// equal shares are computed here.
#include <QVariantList>
#include <QObject>
#include <QQmlEngine>

#include <vector>

namespace reelwarden::ui {

// Each segment starts at max(its preferred width, `minimum`); the room left in `inner` after the
// segments and the gaps between them is shared out equally; a shortfall is taken back in equal
// shares, never below `minimum`, so the segments may then overflow `inner`.
std::vector<double> segment_widths(const std::vector<double>& preferred, double minimum, double inner, double gap);

// The same for QML.
class SegmentLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // QVariantList: Qt 6.4 does not turn a JavaScript array into a QList<double> argument.
    Q_INVOKABLE QVariantList widths(const QVariantList& preferred, double minimum, double inner, double gap) const;
};

}  // namespace reelwarden::ui
