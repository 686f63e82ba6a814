// The loupe: the item at its position shown in the loupe window's state, its neighbours' previews asked
// for, and a clip opened in the loupe player.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.h"
#include "media/player.h"
#include "project/text_lines.h"
#include "ui/browser/app/app.h"
#include "ui/main/main_window_state.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::browser {

namespace {

// A value of another kind than text becomes an empty string, which clip_details drops.
std::string token(std::string_view name, const project::MediaItem& item) {
    const auto value = project::token_value(name, item);
    return value.kind == project::TokenValue::Kind::Text ? value.text : std::string();
}

// "HD · 00:01:05" for a video, "48 kHz · 24-bit · 2ch" for a sound; empty for a photo.
std::string clip_details(const project::MediaItem& item) {
    std::vector<std::string> parts;
    if (item.kind == MediaKind::Video) {
        parts = {token("res", item), token("duration", item)};
    } else if (item.kind == MediaKind::Audio) {
        const std::string channels = token("channels", item);
        // An empty channel count stays empty instead of becoming a bare "ch", so the erase below
        // removes it.
        parts = {token("sample_rate", item), token("bit_depth", item), channels.empty() ? "" : channels + "ch"};
    }
    // Without this a video with no resolution would read " · 00:01:05", with a leading separator.
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    return fmt::format("{}", fmt::join(parts, " \u00B7 "));
}

}  // namespace

// Must run before show_item and leave_view, which use loupe_ and loupe_player_ unchecked. The
// callbacks hold the main window and the app weakly, so the player does not keep the app alive and
// a late call does nothing.
void App::start_loupe_player(LoupePlayer::ThreadStarter start_thread) {
    loupe_ = new LoupeWindowState(context_.get());
    QPointer<MainWindowState> main = &main_;
    loupe_player_ = new LoupePlayer(
        *loupe_, colors_, std::move(start_thread),
        [main](const QString& text) { if (main) main->set_status_text(text); },
        [weak = weak_from_this()] {
            const auto app = weak.lock();
            // After the last item this asks for a position past the end, which open_in_loupe
            // ignores: with 5 items, position 4 asks for 5 and the loupe stays where it is.
            if (app && app->loupe_item_) app->open_in_loupe(static_cast<int>(app->loupe_item_->position + 1));
        },
        context_.get());
}

// The position counts within the loupe's order, not the sheet's items: with order {4, 7, 9},
// position 1 puts the cursor on item 7. Negative values are turned away before the cast, which
// would make them huge.
void App::open_in_loupe(int position) {
    if (position < 0 || !loupe_item_ || static_cast<std::size_t>(position) >= loupe_item_->order.size()) return;
    loupe_item_->position = static_cast<std::size_t>(position);
    if (ContactSheet* sheet = active_sheet()) sheet->cursor = loupe_item_->order[loupe_item_->position];
    show_item();
}

void App::show_item() {
    if (!loupe_item_) return;
    const LoupeState& loupe = *loupe_item_;
    std::vector<std::size_t> candidates;
    // The current item goes first because front() is taken as the one to show, then the next, then
    // the previous. The sum is signed, so at position 0 the previous is -1 and is skipped instead
    // of wrapping round.
    for (const long offset : {0L, 1L, -1L}) {
        const long at = static_cast<long>(loupe.position) + offset;
        if (at >= 0 && static_cast<std::size_t>(at) < loupe.order.size()) candidates.push_back(loupe.order[at]);
    }
    ContactSheet* sheet = sheet_by_id(loupe.sheet);
    if (candidates.empty() || !sheet) return;
    const std::size_t index = candidates.front();
    const project::MediaItem& item = sheet->items[index];
    const ItemKey key{sheet->id, index};
    const std::filesystem::path& main_file = item.files.front();

    loupe_->set_current_index(static_cast<int>(loupe.position));
    loupe_->set_item_count(static_cast<int>(loupe.order.size()));
    loupe_->set_file_name(QString::fromStdString(project::file_name_string(item)));
    loupe_->set_media_kind(rules::kind_group(item.kind));
    std::error_code error;
    const auto bytes = std::filesystem::file_size(main_file, error);
    // Whole KiB, rounded down: 1535 bytes give 1. A file that cannot be read gives 0, as the
    // error_code overload does not throw.
    loupe_->set_file_size_kib(error ? 0 : static_cast<int>(bytes / 1024));
    ++thumb_tick_;
    loupe_->set_file_types(QString::fromStdString(rules::item_extensions_text(item.files)));
    auto size = item.image_size ? item.image_size : item.resolution;
    // Orientations from 5 up exchange the sides, so 6000 x 4000 is told as 4000 x 6000. The size
    // is a copy; the item keeps its own.
    if (size && item.orientation >= 5) std::swap(size->width, size->height);
    loupe_->set_image_width(size ? static_cast<int>(size->width) : 0);
    loupe_->set_image_height(size ? static_cast<int>(size->height) : 0);
    loupe_->set_clip_info(QString::fromStdString(clip_details(item)));

    // Showing the item whose clip is already loaded again leaves its picture, histograms and
    // playback alone.
    const bool same_clip = loupe_player_->clip() && loupe_clip_ == key;
    if (!same_clip) {
        // The thumbnail, or a null image if there is none, replaces the previous item's picture at
        // once.
        const auto thumb = thumbs_.find(key);
        loupe_->set_picture(thumb != thumbs_.end() ? thumb->second.image : QImage());
        loupe_->set_frame_width(0);
        loupe_->set_frame_height(0);
        loupe_->set_histogram_luminance_path({});
        loupe_->set_histogram_red_path({});
        loupe_->set_histogram_green_path({});
        loupe_->set_histogram_blue_path({});
    }
    // Every showing sends its batch, possibly empty, so the worker drops what earlier showings asked for.
    thumbs::PreviewBatch batch;
    for (const std::size_t candidate : candidates) {
        const project::MediaItem& photo = sheet->items[candidate];
        if (!rules::is_photo(photo.kind)) continue;
        batch.push_back(thumbs::PreviewJob{photo.files.front(), photo.preview_location, photo.orientation,
                                           photo.color_space, sheet->id, candidate});
    }
    if (preview_worker_) preview_worker_->batches.send(std::move(batch));

    if (item.kind != MediaKind::Video && item.kind != MediaKind::Audio) {
        loupe_player_->stop();
        loupe_clip_.reset();
    } else if (!same_clip) {
        play_in_loupe(item, key);
    }
}

// Also works with no loupe open: the player and pictures are still cleared, but the grid is not
// scrolled. Whether it was open has to be read before the reset.
void App::leave_view() {
    loupe_player_->stop();
    loupe_clip_.reset();
    const bool was_open = loupe_item_.has_value();
    loupe_item_.reset();
    if (preview_worker_) preview_worker_->batches.send({});
    loupe_->set_picture({});
    loupe_->set_zoom_picture({});
    loupe_->set_clipping_overlay({});
    const ContactSheet* sheet = active_sheet();
    if (!was_open || !sheet || !sheet->cursor) return;
    if (const auto position = rules::visible_position(*sheet, *sheet->cursor)) {
        // Position 23 in 5 columns is row 4; the max keeps a column count of 0 from dividing by
        // zero.
        browser_.set_scroll_row(static_cast<int>(*position / std::max<std::size_t>(columns_, 1)));
        // The counter changes with each request, even when the row is the same as last time.
        browser_.set_scroll_request(browser_.scroll_request() + 1);
        request_visible_thumbnails(shown_rows());
    }
}

// begin_clip comes first because Open carries the id it returns. The loupe's current speed, loop
// and sound settings are sent ahead of Open. Setting loupe_clip_ is what lets show_item recognise
// this clip later.
void App::play_in_loupe(const project::MediaItem& item, ItemKey key) {
    const std::uint64_t id = loupe_player_->begin_clip(
        LoupeClip{item.start_timecode, item.frame_rate.value_or(0), item.duration.value_or(0), 0});
    loupe_clip_ = key;
    loupe_player_->send(media::command::SetSpeed{media::loupe_speed_for_index(loupe_->speed_index())});
    loupe_player_->send(media::command::SetLoop{loupe_->loop_enabled()});
    loupe_player_->send(media::command::SetPlayAudio{loupe_->play_audio()});
    loupe_player_->send(media::command::SetVolume{static_cast<float>(loupe_->volume())});
    loupe_player_->send(media::command::SetTrackGains{});
    loupe_player_->send(media::command::Open{item.files.front().string(), id, 0,
                                             item.kind == MediaKind::Video ? 1920u : 0u, false});
}

}  // namespace reelwarden::ui::browser
