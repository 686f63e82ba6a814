#pragma once
// The loupe's zoom on a photo and its clipping overlay on the UI side: the full-size still rendered
// in the background and kept for the photo shown, and the overlay of the picture in view. Stale
// results are recognised by the zoom key and the overlay generation.
#include <QImage>
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "loupe_window/zoom.h"
#include "ui/bg.h"
#include "ui/loupe/loupe_player.h"
#include "ui/loupe/loupe_window_state.h"

namespace reelwarden::ui::loupe {

// Two requests with the same key ask for the same picture.
struct ZoomKey {
    std::uint32_t sheet = 0;
    std::uint64_t item = 0;
    std::uint8_t orientation = 1;
    bool operator==(const ZoomKey&) const = default;
};

// What the zoom needs of the photo the loupe shows.
struct ZoomTarget {
    std::optional<media::PreviewLocation> location;
    std::vector<std::filesystem::path> files;  // the item's own file first
    std::uint64_t item = 0;                    // its index in its contact sheet
    std::uint32_t sheet = 0;
    std::uint8_t orientation = 1;  // EXIF; 1 when unknown
    std::optional<color::BuiltinProfile> color_hint;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> pixel_size;  // the photo's own, from its metadata
    ZoomKey key() const { return {sheet, item, orientation}; }
};

class LoupeZoom : public QObject {
public:
    // The browser's `zoom_target`: none unless the loupe shows a photo of an open sheet.
    using TargetSource = std::function<std::optional<ZoomTarget>()>;
    using PoolSource = std::function<std::shared_ptr<exiftool::ExifToolPool>()>;
    using Renderer = std::function<std::optional<media::RgbImage>(const loupe_window::ZoomJob&)>;

    // Installs the zoom and clipping handlers on `state` and the overlay hook on `player`.
    LoupeZoom(LoupeWindowState& state, LoupePlayer& player, std::shared_ptr<color::ColorManager> colors,
              PoolSource pool, TargetSource zoom_target, Renderer render = loupe_window::zoom_render_job,
              QObject* parent = nullptr);
    ~LoupeZoom() override;

    // Brings the full-resolution still in line with the zoom switch and the item shown.
    void loupe_render_zoom();
    void loupe_update_clipping_overlay();

private:
    void bg_done_zoom_render(ZoomKey key, bg::Outcome<std::optional<media::RgbImage>> outcome);
    void bg_done_pixel_buffer(std::uint64_t generation, bg::Outcome<QImage> outcome);
    void forget_zoom();

    LoupeWindowState& state_;
    LoupePlayer& player_;
    std::shared_ptr<color::ColorManager> colors_;
    PoolSource pool_;
    TargetSource zoom_target_;
    Renderer render_;
    std::optional<std::pair<QImage, ZoomKey>> zoom_cache_;
    std::optional<ZoomKey> zoom_pending_;
    std::uint64_t overlay_generation_ = 0;
};

}  // namespace reelwarden::ui::loupe
