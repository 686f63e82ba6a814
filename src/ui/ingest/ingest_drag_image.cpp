// The picture of a dragged Volumes tile, from what the window shows.
#include <cmath>
#include <limits>

#include "base/logging.h"
#include "ui/ingest/drag_picture.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {
namespace {

// Converting a double outside int's range is undefined, so large values stop at int's limits and
// NaN gives 0. For example, 12.5 gives 13 and 3e9 gives 2147483647.
int hotspot(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? 0 : value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    const double rounded = std::round(value);
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace

// Takes the tile's place and the pointer in logical pixels and fills in the window's drag picture
// and hotspot. With no window, or a tile wholly outside the snapshot, the picture stays null and a
// warning is logged, but the hotspot is still set.
void IngestVolumeList::drag_image(double x, double y, double width, double height, double pointer_x, double pointer_y) {
    QQuickWindow* shown = ui_.ingest_window();
    QImage picture;
    if (shown) picture = tile_picture(shown->grabWindow(), QRectF(x, y, width, height), shown->devicePixelRatio());
    if (picture.isNull()) base::logging::get("reelwarden::ingest::ui")->warn("no drag image: window snapshot failed");
    // A failed snapshot shows no picture rather than another tile's.
    ui_.window().set_volume_drag_picture(picture);
    ui_.window().set_volume_drag_hotspot_x(hotspot(pointer_x));
    ui_.window().set_volume_drag_hotspot_y(hotspot(pointer_y));
    ui_.window().set_pressed_volume({});
}

}  // namespace reelwarden::ui::ingest
