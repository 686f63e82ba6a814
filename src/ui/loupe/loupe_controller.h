#pragma once
// The loupe: the item at its position shown in the loupe window's state, the order it walks, its strip,
// its previews and histograms, the clip player with its audio and the zoom, its keys and its window.
#include <QString>

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "color/manager.h"
#include "exiftool/exiftool.h"
#include "media/braw.h"
#include "thumbs/disk_cache.h"
#include "thumbs/preview_worker.h"
#include "ui/bg.h"
#include "ui/cell_data.h"
#include "ui/decoded_images.h"
#include "ui/loupe/loupe_audio_view.h"
#include "ui/loupe/loupe_browser.h"
#include "ui/loupe/loupe_player.h"
#include "ui/loupe/loupe_window_state.h"
#include "ui/loupe/loupe_zoom.h"
#include "ui/window_host.h"

namespace reelwarden::ui::loupe {

// The loupe while it is open: the sheet it shows, the order it walks through, where it stands.
struct LoupeState {
    std::vector<std::size_t> order;  // item indices
    std::size_t position = 0;        // into order
    std::uint32_t sheet = 0;
    std::size_t strip_first = 0;  // the strip positions last reported shown
    std::size_t strip_last = 0;
    std::size_t strip_offset = 0;  // the position of the strip's first row
};

// The strip's card of a grid cell: its marks, picture and waveform, with the first of the item's cell
// lines and the item's place in the loupe list; the card's extra lines stay empty.
CellData strip_card(CellData cell, QString line1, int index);

// What the loupe runs with besides the browser: its window, the colour management, the parent of its
// player, the metadata reader, the Blackmagic RAW SDK and the disk cache of waveforms.
struct LoupeServices {
    WindowHost* host = nullptr;
    std::shared_ptr<color::ColorManager> colors;
    QObject* context = nullptr;
    std::shared_ptr<exiftool::ExifToolCell> exiftool;
    media::braw_sdk::FactoryEntry braw_sdk;
    std::shared_ptr<thumbs::DiskCache> disk_cache;
};

class LoupeController {
public:
    explicit LoupeController(LoupeBrowser& browser) : browser_(browser) {}
    // The player, its audio view and zoom over the loupe window's state. `self` is this controller, shared
    // with its owner: the loupe's requests and background answers reach it only while it exists.
    void start_loupe_player(const std::shared_ptr<LoupeController>& self, LoupeServices services,
                            LoupePlayer::ThreadStarter start_thread);
    // The loupe's keys, its Previous and Next buttons, its strip and its histogram switch.
    void install_handlers();
    // Before the loupe's window is loaded (when first shown): closing it closes its item.
    void watch_window_close();
    // Drops the audio view and the zoom, which unhook themselves from the player and the loupe's state.
    void drop_views();

    // Moving to a position of its order, and showing the item there.
    void open_in_loupe(int position);
    void show_item();
    void start_fitted();
    // Closes the loupe's item; `hide_loupe` also puts its window away.
    void leave_view(bool hide_loupe);
    std::optional<LoupeState>& loupe_item() { return loupe_item_; }
    const std::optional<LoupeState>& loupe_item() const { return loupe_item_; }
    LoupeWindowState& loupe_window() const { return *loupe_; }
    // Brings the loupe window up; its first showing takes the main window's full-screen state, later
    // ones keep the loupe's own.
    void show_loupe_window();
    void hide_loupe_window();
    const LoupePlayer& loupe_player() const { return *loupe_player_; }
    LoupeAudioView& loupe_audio() { return *loupe_audio_; }
    std::optional<ZoomTarget> zoom_target() const;
    // The camera settings of a Blackmagic RAW clip of sheet `sheet`, read in the background.
    void bg_done_clip_info(std::uint32_t sheet, const std::filesystem::path& path,
                           bg::Outcome<std::expected<media::BrawClipInfo, media::VideoError>> result);
    const std::set<std::filesystem::path>& clip_info_pending() const { return clip_info_pending_; }

    // Opening the loupe, its previews and its strip. `open_loupe` takes a position of the active sheet's
    // visible list, a negative one the cursor's item.
    void open_loupe(int position);
    void on_preview_result(thumbs::PreviewResult result);
    void show_cached_preview(const PreviewEntry& entry);
    void set_loupe_histograms(const std::array<QString, 4>& outlines);  // luminance, red, green, blue
    std::vector<ItemKey> loupe_strip_keys() const;
    CellData strip_cell(const browser_window::ContactSheet& sheet, std::size_t position, std::size_t item) const;
    void refresh_strip();
    std::vector<std::pair<int, CellData>> strip_changed_cells(const std::vector<std::size_t>& changed) const;
    void loupe_on_strip_scrolled(int first, int last);
    void rate_loupe_item(int position, int stars);
    void cycle_loupe_item_label(int position);

    // The loupe's keys; true when the key was used.
    bool on_loupe_key(const QString& key, bool control, bool shift);

private:
    std::vector<std::size_t> loupe_candidates() const;
    void play_in_loupe(const project::MediaItem& item, ItemKey key);
    void read_clip_info(std::uint32_t sheet, const std::filesystem::path& path);

    LoupeBrowser& browser_;
    std::weak_ptr<LoupeController> self_;
    LoupeServices services_;
    LoupeWindowState* loupe_ = nullptr;    // the loupe window's, owned by its engine
    LoupePlayer* loupe_player_ = nullptr;  // a child of the controller's context
    // They unhook themselves from the player and the loupe's state, so they go before the context.
    std::unique_ptr<LoupeAudioView> loupe_audio_;
    std::unique_ptr<LoupeZoom> loupe_zoom_;
    std::optional<LoupeState> loupe_item_;
    std::optional<ItemKey> loupe_clip_;                  // the item whose clip the loupe player has open
    std::set<std::filesystem::path> clip_info_pending_;  // main files whose camera settings are being read
};

}  // namespace reelwarden::ui::loupe
