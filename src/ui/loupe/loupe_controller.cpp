// The loupe: the item at its position shown in the loupe window's state, its neighbours' previews asked
// for, a clip opened in the loupe player with a recording's tracks, the zoom and the clipping overlay
// brought in line, and a Blackmagic RAW clip's camera settings read once.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/media_type.h"
#include "base/path_text.h"
#include "browser_window/cell_text.h"
#include "browser_window/contact_sheet.h"
#include "desktop/qt_text.h"
#include "loupe_window/loupe_item.h"
#include "loupe_window/time_and_speed.h"
#include "project/info_rows.h"
#include "project/text_lines.h"
#include "thumbs/waveform_tracks.h"
#include "ui/loupe/loupe_controller.h"
#include "ui/media_type_enum.h"

namespace reelwarden::ui::loupe {

namespace {

// A value of another kind gives empty text, which clip_details drops.
std::string token(std::string_view name, const project::MediaItem& item) {
    const auto value = project::token_value(name, item);
    return value.kind == project::TokenValue::Kind::Text ? value.text : std::string();
}

// "HD · 00:01:05" for a video, "48 kHz · 24-bit · 2ch" for a sound; empty for a photo.
std::string clip_details(const project::MediaItem& item) {
    std::vector<std::string> parts;
    if (item.kind == base::MediaKind::Video) {
        parts = {token("res", item), token("duration", item)};
    } else if (item.kind == base::MediaKind::Audio) {
        const std::string channels = token("channels", item);
        // Without a channel count the part stays empty instead of becoming a bare "ch".
        parts = {token("sample_rate", item), token("bit_depth", item), channels.empty() ? "" : channels + "ch"};
    }
    // Empty parts go before the join, so a video with a resolution but no duration reads "HD" with
    // no dangling separator.
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    return fmt::format("{}", fmt::join(parts, " \u00B7 "));
}

// The Info tab's groups of an item, in the order given.
std::vector<InfoGroup> info_groups_of(const project::MediaItem& item) {
    std::vector<InfoGroup> groups;
    for (const project::InfoGroup& group : project::info_rows(item)) {
        InfoGroup shown{desktop::qt_text(group.title), {}};
        for (const project::InfoRow& row : group.rows)
            shown.rows.push_back({desktop::qt_text(row.label), desktop::qt_text(row.value)});
        groups.push_back(std::move(shown));
    }
    return groups;
}

}  // namespace

// Destroying the audio view clears its handlers on the window state and the player, so both must
// still exist at this point. show_item and leave_view use the two views without a check and need
// start_loupe_player to have run since.
void LoupeController::drop_views() {
    loupe_zoom_.reset();
    loupe_audio_.reset();
}

// Must run before an item is shown: it sets the window state, the player and the two views that
// the other methods use unchecked. The player comes before the views because both take a reference
// to it. The controller is kept as a weak pointer, so the callbacks stored in the player and the
// zoom do not keep it alive.
void LoupeController::start_loupe_player(const std::shared_ptr<LoupeController>& self, LoupeServices services,
                                         LoupePlayer::ThreadStarter start_thread) {
    self_ = self;
    services_ = std::move(services);
    loupe_ = &services_.host->global<loupe::LoupeWindowState>();
    loupe_player_ = new LoupePlayer(
        *loupe_, services_.colors, std::move(start_thread),
        [weak = self_](const QString& text) {
            if (const auto alive = weak.lock()) alive->browser_.show_status(text);
        },
        [weak = self_] {
            const auto alive = weak.lock();
            // Steps on to the next item. On the last one the position equals the order's size, and
            // open_in_loupe returns without changing anything.
            if (alive && alive->loupe_item_) alive->open_in_loupe(static_cast<int>(alive->loupe_item_->position + 1));
        },
        services_.context);
    loupe_audio_ = std::make_unique<LoupeAudioView>(*loupe_, *loupe_player_);
    loupe_zoom_ = std::make_unique<LoupeZoom>(
        *loupe_, *loupe_player_, services_.colors, [cell = services_.exiftool] { return cell->get(); },
        [weak = self_]() -> std::optional<ZoomTarget> {
            const auto alive = weak.lock();
            return alive ? alive->zoom_target() : std::nullopt;
        });
}

// The item shown first, then its neighbours after and before it; a position just past the end shows
// the last item.
std::vector<std::size_t> LoupeController::loupe_candidates() const {
    std::vector<std::size_t> candidates;
    if (!loupe_item_) return candidates;
    // With five items, position 4 gives the items at 4 and 3, and position 5 gives only the one at
    // 4. The signed arithmetic lets position 0 minus 1 fail the range test instead of wrapping.
    // What is collected are item indexes in the sheet, not positions in the order.
    for (const long offset : {0L, 1L, -1L}) {
        const long at = static_cast<long>(loupe_item_->position) + offset;
        if (at >= 0 && static_cast<std::size_t>(at) < loupe_item_->order.size())
            candidates.push_back(loupe_item_->order[at]);
    }
    return candidates;
}

// Looks the target up afresh at each call, so it follows the position and the sheet as they are
// now. There is none when nothing is shown, the sheet is gone, the index lies beyond its items or
// the item is not a photo.
std::optional<ZoomTarget> LoupeController::zoom_target() const {
    const auto candidates = loupe_candidates();
    const browser_window::ContactSheet* sheet = candidates.empty() ? nullptr : browser_.sheet_by_id(loupe_item_->sheet);
    if (!sheet || candidates.front() >= sheet->items.size()) return std::nullopt;
    const project::MediaItem& item = sheet->items[candidates.front()];
    if (!browser_window::is_photo(item.kind)) return std::nullopt;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    if (item.image_size) size = std::pair{item.image_size->width, item.image_size->height};
    return ZoomTarget{item.preview_location, item.files, candidates.front(), sheet->id, item.orientation,
                      item.color_space,      size};
}

void LoupeController::open_in_loupe(int position) {
    if (position < 0 || !loupe_item_ || static_cast<std::size_t>(position) >= loupe_item_->order.size()) return;
    // Pending edits belong to the item still shown, so they are saved before the position moves.
    browser_.flush_metadata_edits();
    // Compared while the old position is still stored; opening the same position again keeps the
    // zoom.
    if (static_cast<std::size_t>(position) != loupe_item_->position) start_fitted();
    loupe_item_->position = static_cast<std::size_t>(position);
    if (browser_window::ContactSheet* sheet = browser_.active_sheet()) {
        sheet->cursor = loupe_item_->order[loupe_item_->position];
        browser_.cursor_moved();
    }
    show_item();
}

// Another item starts fitted, as the first does; only "Lock scrolling" keeps the zoomed view from item
// to item. The level stays for the next zoom.
void LoupeController::start_fitted() {
    if (!loupe_->lock_scrolling()) loupe_->set_zoom_enabled(false);
}

// Brings the whole window in line with the item at the current position, and can be run again for
// the same item, as bg_done_clip_info does once settings arrive. Texts and marks are set first,
// then the picture, the preview requests and the player, and last the zoom, the overlay and the
// sidecar editor. Nothing is touched when no item is open, the sheet is gone or there is no
// candidate.
void LoupeController::show_item() {
    if (!loupe_item_) return;
    const LoupeState& loupe = *loupe_item_;
    const std::vector<std::size_t> candidates = loupe_candidates();
    browser_window::ContactSheet* sheet = browser_.sheet_by_id(loupe.sheet);
    if (candidates.empty() || !sheet) return;
    // The first candidate is the item shown, or the last item when the position is just past the
    // end.
    const std::size_t index = candidates.front();
    const project::MediaItem& item = sheet->items[index];
    const ItemKey key{sheet->id, index};
    const std::filesystem::path& main_file = item.files.front();

    loupe_->set_current_index(static_cast<int>(loupe.position));
    loupe_->set_item_count(static_cast<int>(loupe.order.size()));
    loupe_->set_file_name(desktop::qt_text(project::file_name_string(item)));
    loupe_->set_shown_rating(item.rating);
    loupe_->set_shown_color_label(item.color_label);
    loupe_->set_shown_selected(item.selected);
    loupe_->set_media_kind(media_type_enum::of(base::media_type_of(item.kind)));
    std::error_code error;
    const auto bytes = std::filesystem::file_size(main_file, error);
    // Whole KiB, rounded down: 1536 bytes show as 1. A file whose size cannot be read shows 0.
    loupe_->set_file_size_kib(error ? 0 : static_cast<int>(bytes / 1024));
    // The new tick marks a kept preview as used by this showing when it is restamped below.
    const std::uint64_t stamp = ++browser_.images().tick;
    loupe_->info_groups().set_rows(info_groups_of(item));
    loupe_->set_file_types(desktop::qt_text(browser_window::item_extensions_text(item.files)));
    const bool read_settings = loupe_window::needs_clip_info(item);
    auto size = item.image_size ? item.image_size : item.resolution;
    // Orientations 5 to 8 turn the picture by a quarter, so the sides trade places: 6000 by 4000
    // with orientation 6 shows as 4000 by 6000. The size is a copy, and the item keeps its stored
    // values.
    if (size && item.orientation >= 5) std::swap(size->width, size->height);
    loupe_->set_image_width(size ? static_cast<int>(size->width) : 0);
    loupe_->set_image_height(size ? static_cast<int>(size->height) : 0);
    loupe_->set_clip_info(desktop::qt_text(clip_details(item)));
    loupe_->set_picture_note({});  // a reason of the item before is not this one's

    // Tells a repeated showing of the open clip from a new one, and must be worked out before
    // play_in_loupe stores the new key. For the same clip the picture is left alone and playback
    // is not restarted.
    const bool same_clip = loupe_player_->clip() && loupe_clip_ == key;
    // The best picture at hand: the kept preview, else the thumbnail; an open clip brings its own.
    const PreviewKey preview_key{index, sheet->id, item.orientation};
    if (const PreviewEntry* preview = browser_.images().previews.find(preview_key); !same_clip && preview) {
        browser_.images().previews.restamp(preview_key, stamp);
        show_cached_preview(*preview);
    } else if (!same_clip) {
        // With no thumbnail either, an empty image replaces the previous item's picture. The frame
        // size and histograms are cleared too, as they belonged to that picture.
        const ThumbEntry* thumb = browser_.images().thumbs.find(key);
        loupe_->set_picture(thumb ? thumb->image : QImage());
        loupe_->set_frame_width(0);
        loupe_->set_frame_height(0);
        set_loupe_histograms({});
    }
    // Every showing sends its batch, possibly empty, so the worker drops what earlier showings asked for.
    thumbs::PreviewBatch batch;
    // The candidates' order carries over into the batch, so the item shown is asked for ahead of
    // its neighbours. Clips and photos whose preview is already kept for their present orientation
    // are left out.
    for (const std::size_t candidate : candidates) {
        const project::MediaItem& photo = sheet->items[candidate];
        if (!browser_window::is_photo(photo.kind) ||
            browser_.images().previews.contains(PreviewKey{candidate, sheet->id, photo.orientation}))
            continue;
        batch.push_back(thumbs::PreviewJob{photo.files.front(), photo.preview_location, photo.orientation,
                                           photo.color_space, sheet->id, candidate});
    }
    if (browser_.preview_worker()) browser_.preview_worker()->batches.send(std::move(batch));
    if (read_settings) read_clip_info(sheet->id, main_file);

    // Anything that is not a clip ends playback and forgets the clip's key, so returning to that
    // clip later opens it anew.
    if (item.kind != base::MediaKind::Video && item.kind != base::MediaKind::Audio) {
        loupe_player_->stop();
        loupe_clip_.reset();
        loupe_audio_->loupe_refresh_waveform();
    } else if (!same_clip) {
        play_in_loupe(item, key);
    }
    // The zoom comes after the position, picture and player are settled, since its target is
    // looked up from the item now shown.
    loupe_zoom_->loupe_render_zoom();
    loupe_zoom_->loupe_update_clipping_overlay();
    browser_.load_sidecar_editor();
}

// Ends the showing in an order that matters: edits are saved while the item is still known, and
// the item is forgotten before the zoom renders, so that zoom_target finds nothing. The empty
// batch makes the preview worker drop what was asked for.
void LoupeController::leave_view(bool hide_loupe) {
    browser_.flush_metadata_edits();
    loupe_player_->stop();
    loupe_clip_.reset();
    // Noted before the reset, so the grid scrolls to its cursor only if an item was really open.
    const bool was_open = loupe_item_.has_value();
    loupe_item_.reset();
    if (hide_loupe) hide_loupe_window();
    if (browser_.preview_worker()) browser_.preview_worker()->batches.send({});
    loupe_audio_->loupe_refresh_waveform();
    loupe_->set_picture({});
    loupe_zoom_->loupe_render_zoom();  // with nothing shown: the kept still and the request are forgotten
    if (was_open) browser_.scroll_to_cursor();
}

void LoupeController::play_in_loupe(const project::MediaItem& item, ItemKey key) {
    const bool audio = item.kind == base::MediaKind::Audio;
    std::optional<loupe_window::LoupeAudio> tracks;
    if (audio) tracks = loupe_window::loupe_audio_tracks(item);
    // The returned id goes into both the Open command and the peaks task, which ties a late result
    // to this clip. Only sounds bring a track record, and the audio view reads it from the
    // player's clip.
    const std::uint64_t id = loupe_player_->begin_clip(
        LoupeClip{item.start_timecode, item.frame_rate.value_or(0), item.duration.value_or(0), 0, std::move(tracks)});
    loupe_clip_ = key;
    // The window's current speed, loop, sound and volume are sent ahead of Open, so they carry
    // over from clip to clip.
    loupe_player_->send(media::command::SetSpeed{loupe_window::loupe_speed_for_index(loupe_->speed_index())});
    loupe_player_->send(media::command::SetLoop{loupe_->loop_enabled()});
    loupe_player_->send(media::command::SetPlayAudio{loupe_->play_audio()});
    loupe_player_->send(media::command::SetVolume{static_cast<float>(loupe_->volume())});
    // Empty gains clear the mix of the clip before; a sound gets its own mix just below, a video
    // keeps the empty one.
    loupe_player_->send(media::command::SetTrackGains{});
    loupe_player_->send(media::command::Open{item.files.front().string(), id, 0,
                                             item.kind == base::MediaKind::Video ? 1920u : 0u, false});
    if (!audio) return;
    loupe_audio_->loupe_send_audio_mix();
    loupe_audio_->loupe_refresh_waveform();
    // Peaks are read in the background while the clip already plays, and the track lists show no
    // envelopes until they arrive.
    bg::spawn(
        loupe_audio_.get(),
        [path = item.files.front(), cache = services_.disk_cache] { return thumbs::waveform_tracks_job(path, cache); },
        [view = loupe_audio_.get(), id](bg::Outcome<LoupeAudioView::TrackPeaks> outcome) {
            // A failure of the task itself is turned into the same error form as a failed read, so
            // both end in one handler.
            if (!outcome) return view->bg_done_waveform_tracks(id, std::unexpected(outcome.error().reason));
            view->bg_done_waveform_tracks(id, std::move(*outcome));
        });
}

// Each clip's settings are read once: a clip already being read starts nothing.
void LoupeController::read_clip_info(std::uint32_t sheet, const std::filesystem::path& path) {
    // Insertion fails for a path already in the set; bg_done_clip_info takes the path out again.
    if (!clip_info_pending_.insert(path).second) return;
    bg::spawn(
        self_.lock(), [path, entry = services_.braw_sdk] { return media::braw_clip_info_job(path, entry); },
        [sheet, path](LoupeController& loupe,
                      bg::Outcome<std::expected<media::BrawClipInfo, media::VideoError>> result) {
            loupe.bg_done_clip_info(sheet, path, std::move(result));
        });
}

void LoupeController::bg_done_clip_info(std::uint32_t sheet_id, const std::filesystem::path& path,
                                        bg::Outcome<std::expected<media::BrawClipInfo, media::VideoError>> result) {
    // The path is released before any early return, or a later request for this clip would be
    // blocked for good.
    clip_info_pending_.erase(path);
    browser_window::ContactSheet* sheet = browser_.sheet_by_id(sheet_id);
    if (!sheet) return;
    // The item is searched for by path, since the sheet's items may have changed while the clip
    // was being read and an index from then could point at another one.
    const auto found = std::ranges::find_if(sheet->items, [&](const project::MediaItem& item) {
        return !item.files.empty() && base::paths_equal(item.files.front(), path);
    });
    if (found == sheet->items.end()) return;
    const std::size_t index = static_cast<std::size_t>(found - sheet->items.begin());
    // Two levels can fail: the outer result when the task did not finish, the inner one when the
    // clip could not be read.
    if (!result || !*result) {
        const std::string reason = !result ? result.error().reason : media::describe(result->error());
        base::logging::get("reelwarden::app")
            ->warn("cannot read the exposure of {}: {}", base::escaped_path(path), reason);
        // A failed read is recorded on the item as well, before show_item below asks
        // needs_clip_info about it again.
        found->clip_info_loaded = true;
    } else {
        loupe_window::apply_clip_info(*found, **result);
    }
    // The loupe is refreshed only if this very item is on show; the grid cell is refreshed either
    // way.
    if (loupe_item_ && loupe_item_->sheet == sheet_id && loupe_item_->position < loupe_item_->order.size() &&
        loupe_item_->order[loupe_item_->position] == index)
        show_item();
    browser_.item_changed(sheet_id, index);
}

}  // namespace reelwarden::ui::loupe
