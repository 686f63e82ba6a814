#pragma once
// The loupe window's state: everything the controller and the player set, what the window's controls
// write back, the callbacks each raising its handler, and what the window's parts share that must
// outlive a part (the inspector groups' expanded flags, the strip's list mode). One per loupe window:
// its QML reaches it as the singleton `LoupeWindowState` of the window's engine.
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <functional>

#include "ui/handler_slot.h"
#include "ui/loupe/loupe_audio_rows.h"
#include "ui/cell_data.h"
#include "ui/loupe/loupe_rows.h"
#include "ui/row_list_model.h"
#include "ui/state_helpers.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::loupe {

class LoupeWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(LoupeWindowState)
    QML_ELEMENT
    QML_SINGLETON
    REELWARDEN_PROPERTY(int, current_index, 0);    // index of the shown item in the loupe list
    REELWARDEN_PROPERTY(int, item_count, 0);       // items in the loupe list
    REELWARDEN_PROPERTY(QString, file_name, {});   // the shown item's main file
    REELWARDEN_PROPERTY(QString, file_types, {});  // "CR2+JPG"
    // The shown item's marks, read with its name by assistive technology.
    REELWARDEN_READ_ONLY_PROPERTY(int, shown_rating, 0);
    REELWARDEN_READ_ONLY_PROPERTY(int, shown_color_label, 0);
    REELWARDEN_READ_ONLY_PROPERTY(bool, shown_selected, false);
    REELWARDEN_PROPERTY(int, media_kind, 0);         // a MediaType (ui/media_type_enum.h)
    REELWARDEN_PROPERTY(QString, clip_info, {});     // a clip's resolution and length, or its sound format
    REELWARDEN_PROPERTY(QString, picture_note, {});  // why the item shown has no picture; empty while it may come
    REELWARDEN_PROPERTY(int, image_width, 0);        // the full image as oriented; 0 when unknown
    REELWARDEN_PROPERTY(int, image_height, 0);
    REELWARDEN_PROPERTY(int, file_size_kib, 0);
    REELWARDEN_PICTURE_PROPERTY(picture);  // the current video frame or still
    REELWARDEN_PROPERTY(int, frame_width, 0);
    REELWARDEN_PROPERTY(int, frame_height, 0);
    REELWARDEN_PICTURE_PROPERTY(zoom_picture);            // the full-resolution still of a paused clip, over the frame
    REELWARDEN_PROPERTY(bool, zoom_preview_only, false);  // the picture shown is of reduced resolution
    REELWARDEN_PROPERTY(bool, zoom_enabled, false);       // zoomed beyond fit
    REELWARDEN_PROPERTY(bool, is_playing, false);
    REELWARDEN_PROPERTY(QString, time_text, {});
    REELWARDEN_PROPERTY(double, position, 0);            // 0 to 1 of the clip
    REELWARDEN_PROPERTY(bool, timecode_display, false);  // the time display shows the timecode
    REELWARDEN_PROPERTY(bool, loop_enabled, false);
    REELWARDEN_PROPERTY(bool, play_audio, true);
    REELWARDEN_PROPERTY(double, volume, 0.8);
    REELWARDEN_PROPERTY(int, speed_index, 1);  // into ½×, 1×, 2×, 4×
    REELWARDEN_PICTURE_PROPERTY(clipping_overlay);
    REELWARDEN_PROPERTY(int, clipping_mode, 0);  // a ClippingMode through clipping_mode_indices
    Q_PROPERTY(
        reelwarden::ui::RowListModelBase* mixer_tracks READ mixer_tracks_model CONSTANT)  // the inspector's track rows
    Q_PROPERTY(
        reelwarden::ui::RowListModelBase* audio_tracks READ audio_tracks_model CONSTANT)  // the audio view's strips
    Q_PROPERTY(reelwarden::ui::RowListModelBase* waveform_ticks READ waveform_ticks_model CONSTANT)
    REELWARDEN_PROPERTY(double, waveform_view_start, 0);
    REELWARDEN_PROPERTY(double, waveform_view_span, 1);
    REELWARDEN_PROPERTY(double, waveform_path_width, 1000);
    REELWARDEN_PROPERTY(double, waveform_aspect, 10);  // the waveform's detail
    REELWARDEN_PROPERTY(bool, waveform_db_scale, false);
    REELWARDEN_PROPERTY(int, waveform_zoom_index, 0);  // into 1, 2, 4, 8
    REELWARDEN_PROPERTY(QString, histogram_luminance_path, {});
    REELWARDEN_PROPERTY(QString, histogram_red_path, {});
    REELWARDEN_PROPERTY(QString, histogram_green_path, {});
    REELWARDEN_PROPERTY(QString, histogram_blue_path, {});
    Q_PROPERTY(reelwarden::ui::RowListModelBase* strip_items READ strip_items_model CONSTANT)  // the strip's cards
    Q_PROPERTY(reelwarden::ui::RowListModelBase* info_groups READ info_groups_model CONSTANT)  // the Info tab
    Q_PROPERTY(reelwarden::ui::RowListModelBase* metadata_fields READ metadata_fields_model
                   CONSTANT)  // the sidecar editor's entries
    REELWARDEN_PROPERTY(QStringList, keyword_suggestions, {});
    REELWARDEN_PROPERTY(int, unsaved_count, 0);   // pending field edits
    REELWARDEN_PROPERTY(bool, can_paste, false);  // copied field values wait
    REELWARDEN_PROPERTY(bool, sidecar_read_only, false);
    REELWARDEN_PROPERTY(bool, sidecar_reading, false);                         // the shown item's sidecar is being read
    REELWARDEN_PROPERTY(int, zoom_index, 3);                                   // into zoom_levels; factor 1
    Q_PROPERTY(QVariantList zoom_levels READ zoom_levels CONSTANT)             // the zoom factors, ¼ to 7
    Q_PROPERTY(double zoom_factor READ zoom_factor NOTIFY zoom_index_changed)  // zoom_levels at zoom_index
    REELWARDEN_PROPERTY(bool, lock_scrolling, false);  // a new picture keeps the zoomed view's centre
    REELWARDEN_PROPERTY(double, zoom_centre_x, 0.5);   // the zoomed view's middle, a fraction of the picture
    REELWARDEN_PROPERTY(double, zoom_centre_y, 0.5);
    REELWARDEN_PROPERTY(bool, histogram_rgb, false);                   // the three channels, else luminance
    REELWARDEN_PROPERTY(int, side_tab, 0);                             // a SideTab through side_tab_indices
    Q_PROPERTY(QStringList speed_choices READ speed_choices CONSTANT)  // the texts of speed_index's speeds
    REELWARDEN_PROPERTY(bool, list_mode, false);                       // the strip's compact cards
    REELWARDEN_PROPERTY(bool, playback_expanded, true);                // the inspector's groups
    REELWARDEN_PROPERTY(bool, waveform_expanded, true);
    REELWARDEN_PROPERTY(bool, tracks_expanded, true);
    REELWARDEN_PROPERTY(bool, zoom_expanded, true);
    REELWARDEN_PROPERTY(bool, highlights_expanded, true);

public:
    // Not default-constructible, so that QML asks `create` for the window's one record.
    explicit LoupeWindowState(QObject* parent) : QObject(parent) {}
    static LoupeWindowState* create(QQmlEngine* qml, QJSEngine*) { return &window_global<LoupeWindowState>(*qml); }

    RowListModel<AudioTrack>& mixer_tracks() { return mixer_tracks_; }
    RowListModel<AudioTrack>& audio_tracks() { return audio_tracks_; }
    RowListModel<WaveformTick>& waveform_ticks() { return waveform_ticks_; }
    RowListModelBase* mixer_tracks_model() { return &mixer_tracks_; }
    RowListModelBase* audio_tracks_model() { return &audio_tracks_; }
    RowListModelBase* waveform_ticks_model() { return &waveform_ticks_; }

    RowListModel<CellData>& strip_items() { return strip_items_; }
    RowListModel<InfoGroup>& info_groups() { return info_groups_; }
    RowListModel<SidecarFieldRow>& metadata_fields() { return metadata_fields_; }
    RowListModelBase* strip_items_model() { return &strip_items_; }
    RowListModelBase* info_groups_model() { return &info_groups_; }
    RowListModelBase* metadata_fields_model() { return &metadata_fields_; }
    static QVariantList zoom_levels() { return {0.25, 0.5, 0.75, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}; }
    // An index beyond the levels takes the nearest one.
    double zoom_factor() const {
        const QVariantList levels = zoom_levels();
        return levels[std::clamp(zoom_index_, 0, static_cast<int>(levels.size()) - 1)].toDouble();
    }
    static QStringList speed_choices() {
        return {QStringLiteral("½×"), QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("4×")};
    }

    // The window's one function for its side tabs: the tab first, then the news.
    Q_INVOKABLE void select_side_tab(int index) {
        set_side_tab(index);
        report_side_tab(index);
    }

    // Each callback runs its handler; without one only a warning says so.
    Q_INVOKABLE void play_state_changed() const { on_play_state_changed(); }
    Q_INVOKABLE void seek_to_start() const { on_seek_to_start(); }
    Q_INVOKABLE void seek_to_fraction(double fraction) const { on_seek_to_fraction(fraction); }
    Q_INVOKABLE void next_file() const { on_next_file(); }
    Q_INVOKABLE void loop_changed(bool on) const { on_loop_changed(on); }
    Q_INVOKABLE void report_play_audio(bool on) const { on_play_audio(on); }
    Q_INVOKABLE void report_volume(double volume) const { on_volume(volume); }
    Q_INVOKABLE void speed_changed(int index) const { on_speed_changed(index); }
    Q_INVOKABLE void report_timecode_display(bool on = false) const {  // the handler reads the property
        Q_UNUSED(on);
        on_timecode_display();
    }
    Q_INVOKABLE void zoom_changed() const { on_zoom_changed(); }
    Q_INVOKABLE void track_mute_toggled(int track) const { on_track_mute_toggled(track); }
    Q_INVOKABLE void track_solo_toggled(int track) const { on_track_solo_toggled(track); }
    Q_INVOKABLE void track_option_changed(int track, bool on) const { on_track_option_changed(track, on); }
    Q_INVOKABLE void waveform_view_changed() const { on_waveform_view_changed(); }  // scale or zoom
    Q_INVOKABLE void waveform_resized() const { on_waveform_resized(); }
    Q_INVOKABLE void report_clipping_overlay(int mode) const { on_clipping_overlay(mode); }
    Q_INVOKABLE void open_item(int index) const { on_open_item(index); }
    Q_INVOKABLE bool key_pressed(const QString& key, bool control, bool shift) const {
        return on_key_pressed(key, control, shift);
    }
    Q_INVOKABLE void report_side_tab(int index) const { on_side_tab(index); }
    Q_INVOKABLE void strip_range_changed(int first, int last) const { on_strip_range_changed(first, last); }
    Q_INVOKABLE void cycle_color_label(int index) const { on_cycle_color_label(index); }
    Q_INVOKABLE void set_item_rating(int index, int rating) const { on_set_item_rating(index, rating); }
    Q_INVOKABLE void histogram_mode_changed(bool rgb) const { on_histogram_mode_changed(rgb); }
    Q_INVOKABLE void field_edited(int field, const QString& text) const { on_field_edited(field, text); }
    Q_INVOKABLE void field_accepted(int field, const QString& text) const { on_field_accepted(field, text); }
    // Without a handler the text stays as typed: an empty answer would erase it.
    Q_INVOKABLE QString formatted_field_value(int field, const QString& text) const {
        return on_formatted_field_value.call_or(text, field, text);
    }
    Q_INVOKABLE void field_group_toggled(int entry) const { on_field_group_toggled(entry); }
    Q_INVOKABLE void keywords_entered(int field, const QString& text) const { on_keywords_entered(field, text); }
    // True when the typed text was taken as keywords.
    Q_INVOKABLE bool keyword_text_edited(int field, const QString& text) const {
        return on_keyword_text_edited(field, text);
    }
    Q_INVOKABLE void keyword_suggestion_added(int field, int index) const { on_keyword_suggestion_added(field, index); }
    Q_INVOKABLE void keyword_removed(int field, int position) const { on_keyword_removed(field, position); }
    Q_INVOKABLE void copy_fields() const { on_copy_fields(); }
    Q_INVOKABLE void paste_fields() const { on_paste_fields(); }
    Q_INVOKABLE void revert_edits() const { on_revert_edits(); }
    Q_INVOKABLE void save_metadata() const { on_save_metadata(); }
    Q_INVOKABLE void save_metadata_to_selected() const { on_save_metadata_to_selected(); }
    REELWARDEN_HANDLER(on_open_item, void(int));
    REELWARDEN_HANDLER(on_key_pressed, bool(const QString&, bool, bool));
    REELWARDEN_HANDLER(on_side_tab, void(int));
    REELWARDEN_HANDLER(on_strip_range_changed, void(int, int));
    REELWARDEN_HANDLER(on_cycle_color_label, void(int));
    REELWARDEN_HANDLER(on_set_item_rating, void(int, int));
    REELWARDEN_HANDLER(on_histogram_mode_changed, void(bool));
    REELWARDEN_HANDLER(on_field_edited, void(int, const QString&));
    REELWARDEN_HANDLER(on_field_accepted, void(int, const QString&));
    REELWARDEN_HANDLER(on_formatted_field_value, QString(int, const QString&));
    REELWARDEN_HANDLER(on_field_group_toggled, void(int));
    REELWARDEN_HANDLER(on_keywords_entered, void(int, const QString&));
    REELWARDEN_HANDLER(on_keyword_text_edited, bool(int, const QString&));
    REELWARDEN_HANDLER(on_keyword_suggestion_added, void(int, int));
    REELWARDEN_HANDLER(on_keyword_removed, void(int, int));
    REELWARDEN_HANDLER(on_copy_fields, void());
    REELWARDEN_HANDLER(on_paste_fields, void());
    REELWARDEN_HANDLER(on_revert_edits, void());
    REELWARDEN_HANDLER(on_save_metadata, void());
    REELWARDEN_HANDLER(on_save_metadata_to_selected, void());
    REELWARDEN_HANDLER(on_play_state_changed, void());
    REELWARDEN_HANDLER(on_seek_to_start, void());
    REELWARDEN_HANDLER(on_seek_to_fraction, void(double));
    REELWARDEN_HANDLER(on_next_file, void());
    REELWARDEN_HANDLER(on_loop_changed, void(bool));
    REELWARDEN_HANDLER(on_play_audio, void(bool));
    REELWARDEN_HANDLER(on_volume, void(double));
    REELWARDEN_HANDLER(on_speed_changed, void(int));
    REELWARDEN_HANDLER(on_timecode_display, void());
    REELWARDEN_HANDLER(on_zoom_changed, void());
    REELWARDEN_HANDLER(on_track_mute_toggled, void(int));
    REELWARDEN_HANDLER(on_track_solo_toggled, void(int));
    REELWARDEN_HANDLER(on_track_option_changed, void(int, bool));
    REELWARDEN_HANDLER(on_waveform_view_changed, void());
    REELWARDEN_HANDLER(on_waveform_resized, void());
    REELWARDEN_HANDLER(on_clipping_overlay, void(int));

Q_SIGNALS:
    // Asks the strip to bring the current card into view.
    void scroll_strip_to_current();

private:
    RowListModel<AudioTrack> mixer_tracks_;
    RowListModel<WaveformTick> waveform_ticks_;
    RowListModel<AudioTrack> audio_tracks_;
    RowListModel<CellData> strip_items_;
    RowListModel<InfoGroup> info_groups_;
    RowListModel<SidecarFieldRow> metadata_fields_;
};

}  // namespace reelwarden::ui::loupe
