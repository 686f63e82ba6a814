/*
 * Keeps the loupe's full-resolution still and its clipping overlay up to date, rendering both in
 * background tasks. Changes of zoom, overlay mode or the player's picture come in through
 * callbacks, and results go out through the shared window state. A finished still is cached under
 * its key and starts a new overlay, since the overlay is drawn from the picture on show. Answers
 * that come too late are dropped, stills by comparing keys and overlays by a generation number.
 */
#include "ui/loupe/loupe_zoom.h"

#include "ui/loupe/loupe_choices.h"

namespace reelwarden::ui::loupe {
namespace {

// The overlay of `picture`, which the task shares and only reads.
QImage overlay_of(const QImage& picture, bool shadows) {
    const auto width = std::uint32_t(picture.width()), height = std::uint32_t(picture.height());
    const std::span<const std::uint8_t> pixels(picture.constBits(), std::size_t(picture.sizeInBytes()));
    // The row stride is passed along because a row can be longer than its pixels: 5 RGB pixels
    // take 15 bytes, but an aligned row takes 16.
    const auto rgba = loupe_window::clipping_overlay_job(pixels, width, height, std::size_t(picture.bytesPerLine()),
                                                         shadows);
    // The inner QImage only points into rgba, which dies on return, so the deep copy is needed.
    return QImage(rgba.data(), int(width), int(height), qsizetype(width) * 4, QImage::Format_RGBA8888).copy();
}

}  // namespace

LoupeZoom::LoupeZoom(LoupeWindowState& state, LoupePlayer& player, std::shared_ptr<color::ColorManager> colors,
                     PoolSource pool, TargetSource zoom_target, Renderer render, QObject* parent)
    : QObject(parent),
      state_(state),
      player_(player),
      colors_(std::move(colors)),
      pool_(std::move(pool)),
      zoom_target_(std::move(zoom_target)),
      render_(std::move(render)) {
    state_.on_zoom_changed = [this] { loupe_render_zoom(); };
    state_.on_clipping_overlay = [this](int mode) {
        state_.set_clipping_mode(mode);
        loupe_update_clipping_overlay();
    };
    player_.update_clipping_overlay = [this] { loupe_update_clipping_overlay(); };
}

// The callbacks hold this object's address, so they are cleared here. The state and the player
// must therefore still exist at this point.
LoupeZoom::~LoupeZoom() {
    state_.on_zoom_changed = nullptr;
    state_.on_clipping_overlay = nullptr;
    player_.update_clipping_overlay = nullptr;
}

// Leaves zoom_pending_ alone, so that loupe_render_zoom can still recognise a render under way
// after calling this.
void LoupeZoom::forget_zoom() {
    zoom_cache_.reset();
    state_.set_zoom_picture({});
    state_.set_zoom_preview_only(false);
}

void LoupeZoom::loupe_render_zoom() {
    if (player_.clip()) return player_.refresh_still();  // a clip's still is the player's
    const auto target = zoom_target_();
    if (!state_.zoom_enabled() || !target) {
        forget_zoom();
        zoom_pending_.reset();
        loupe_update_clipping_overlay();  // back on the preview
        return;
    }
    const ZoomKey key = target->key();
    if (zoom_cache_ && zoom_cache_->second == key) {
        state_.set_zoom_picture(zoom_cache_->first);
        return;
    }
    forget_zoom();
    if (zoom_pending_ == key) return;  // already being rendered
    // A newer key replaces the older one. If A is running when B is asked for, A's answer finds B
    // pending and leaves it so.
    zoom_pending_ = key;
    loupe_window::ZoomJob job{target->location,          target->files,      colors_,
                              pool_ ? pool_() : nullptr, target->color_hint, target->orientation};
    bg::spawn(
        this, [render = render_, job = std::move(job)] { return render(job); },
        [this, key](bg::Outcome<std::optional<media::RgbImage>> outcome) {
            bg_done_zoom_render(key, std::move(outcome));
        });
}

// A task that threw counts as a failed render: nothing stays pending, so zooming again retries.
void LoupeZoom::bg_done_zoom_render(ZoomKey key, bg::Outcome<std::optional<media::RgbImage>> outcome) {
    if (zoom_pending_ == key) zoom_pending_.reset();
    const auto target = zoom_target_();
    if (!target || target->key() != key || !state_.zoom_enabled()) return;  // moved on, rotated or unzoomed
    const std::optional<media::RgbImage>* picture = outcome ? &*outcome : nullptr;
    // The pointer is null when the task failed, and the optional is empty when the renderer gave
    // no image. Either way nothing is cached.
    if (!picture || !*picture) {
        state_.set_zoom_preview_only(true);
        return;
    }
    const media::RgbImage& image = **picture;
    state_.set_zoom_preview_only(loupe_window::zoom_is_reduced(target->pixel_size, image.width, image.height));
    QImage still = media::to_qimage(image);
    state_.set_zoom_picture(still);
    zoom_cache_.emplace(std::move(still), key);
    loupe_update_clipping_overlay();
}

void LoupeZoom::loupe_update_clipping_overlay() {
    // Counted up even when no task follows, so turning the overlay off also outdates a running
    // one: an answer numbered 4 is dropped once the count is 5.
    const std::uint64_t generation = ++overlay_generation_;
    const auto mode = clipping_mode_indices.at(state_.clipping_mode());
    if (mode != ClippingMode::Highlights && mode != ClippingMode::Shadows) return state_.set_clipping_overlay({});
    const bool shadows = mode == ClippingMode::Shadows;
    const QImage zoomed = state_.zoom_picture();
    const QImage picture = state_.zoom_enabled() && !zoomed.size().isEmpty() ? zoomed : state_.picture();
    // overlay_of hands on raw bytes without their format, so other formats are stopped here.
    if (picture.isNull() || picture.format() != QImage::Format_RGB888) return state_.set_clipping_overlay({});
    bg::spawn(
        this, [picture, shadows] { return overlay_of(picture, shadows); },
        [this, generation](bg::Outcome<QImage> outcome) { bg_done_pixel_buffer(generation, std::move(outcome)); });
}

void LoupeZoom::bg_done_pixel_buffer(std::uint64_t generation, bg::Outcome<QImage> outcome) {
    // The mode is checked too, since setting the property alone does not raise the generation.
    if (!outcome || generation != overlay_generation_ ||
        clipping_mode_indices.at(state_.clipping_mode()) == ClippingMode::Off)
        return;
    state_.set_clipping_overlay(*outcome);
}

}  // namespace reelwarden::ui::loupe
