/*
 * Turns playback events into loupe events and sends them to one channel. A picture is measured for
 * its histogram when one is due, colour-managed if there is a manager, then moved into shared
 * storage and sent after that histogram. Other events pass straight through. The time and clip of
 * the last histogram are kept between calls under a mutex.
 */
#include "loupe_window/loupe_events.h"

#include "media/histogram.h"

namespace reelwarden::loupe_window {

LoupeEventPoster::LoupeEventPoster(std::shared_ptr<color::ColorManager> colors, base::Sender<LoupeEvent> events,
                                   Now now)
    : colors_(std::move(colors)), events_(std::move(events)), now_(std::move(now)) {
    last_histogram_ = now_() - std::chrono::seconds(1);
}

bool LoupeEventPoster::histogram_due(bool full_resolution, std::uint64_t clip) {
    std::lock_guard lock(mutex_);
    const auto now = now_();
    // The half second counts for the clip shown: the first frame of another one always gets its histogram.
    if (!full_resolution && clip == last_histogram_clip_ &&
        now - last_histogram_ < std::chrono::nanoseconds(500'000'000))
        return false;
    last_histogram_ = now;
    last_histogram_clip_ = clip;
    return true;
}

void LoupeEventPoster::post(media::PlaybackEvent event) {
    if (auto* frame = std::get_if<media::event::Frame>(&event)) {
        media::RgbImage& image = frame->frame.image;
        // Counting has to come before colour management, which works on these same pixels.
        if (histogram_due(frame->full_resolution, frame->id))
            events_.send(loupe_event::Histogram{media::histogram_paths(media::count_histogram(image)), frame->id});
        if (colors_)
            color::color_manage_pixels(*colors_, image.pixels, image.width, image.height, std::nullopt,
                                       color::BuiltinProfile::Srgb, color::ColorPurpose::Previews);
        // The pixels are moved, not copied, so nothing after this may read them from `image`; its
        // width and height stay valid.
        auto pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.pixels));
        events_.send(loupe_event::Frame{std::move(pixels), image.width, image.height, frame->id, frame->time,
                                        frame->duration, frame->full_resolution});
        return;
    }
    std::visit(
        [this](auto& other) {
            // The visitor is compiled for Frame too, which LoupeEvent cannot hold, so that case
            // must drop out at compile time.
            if constexpr (!std::is_same_v<std::decay_t<decltype(other)>, media::event::Frame>)
                events_.send(std::move(other));
        },
        event);
}

media::EventPoster loupe_event_poster(std::shared_ptr<LoupeEventPoster> poster) {
    return [poster = std::move(poster)](media::PlaybackEvent event) { poster->post(std::move(event)); };
}

}  // namespace reelwarden::loupe_window
