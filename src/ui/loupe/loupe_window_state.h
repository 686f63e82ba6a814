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
#include "ui/loupe/loupe_rows.h"
#include "ui/row_list_model.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui {

class LoupeWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(LoupeWindowState)
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int current_index READ current_index WRITE set_current_index NOTIFY
                   current_index_changed)  // index of the shown item in the loupe list
    Q_PROPERTY(
        int item_count READ item_count WRITE set_item_count NOTIFY item_count_changed)  // items in the loupe list
    Q_PROPERTY(
        QString file_name READ file_name WRITE set_file_name NOTIFY file_name_changed)  // the shown item's main file
    Q_PROPERTY(QString file_types READ file_types WRITE set_file_types NOTIFY file_types_changed)  // "CR2+JPG"
    Q_PROPERTY(int media_kind READ media_kind WRITE set_media_kind NOTIFY
                   media_kind_changed)  // 0 still image, 1 video, 2 audio
    Q_PROPERTY(QString clip_info READ clip_info WRITE set_clip_info NOTIFY
                   clip_info_changed)  // a clip's resolution and length, or its sound format
    Q_PROPERTY(QString picture_note READ picture_note WRITE set_picture_note NOTIFY
                   picture_note_changed)  // why the item shown has no picture; empty while it may come
    Q_PROPERTY(int image_width READ image_width WRITE set_image_width NOTIFY
                   image_width_changed)  // the full image as oriented; 0 when unknown
    Q_PROPERTY(int image_height READ image_height WRITE set_image_height NOTIFY image_height_changed)
    Q_PROPERTY(int file_size_kib READ file_size_kib WRITE set_file_size_kib NOTIFY file_size_kib_changed)
    Q_PROPERTY(
        QImage picture READ picture WRITE set_picture NOTIFY picture_changed)  // the current video frame or still
    Q_PROPERTY(int frame_width READ frame_width WRITE set_frame_width NOTIFY frame_width_changed)
    Q_PROPERTY(int frame_height READ frame_height WRITE set_frame_height NOTIFY frame_height_changed)
    Q_PROPERTY(QImage zoom_picture READ zoom_picture WRITE set_zoom_picture NOTIFY
                   zoom_picture_changed)  // the full-resolution still of a paused clip, over the frame
    Q_PROPERTY(bool zoom_preview_only READ zoom_preview_only WRITE set_zoom_preview_only NOTIFY
                   zoom_preview_only_changed)  // the picture shown is of reduced resolution
    Q_PROPERTY(
        bool zoom_enabled READ zoom_enabled WRITE set_zoom_enabled NOTIFY zoom_enabled_changed)  // zoomed beyond fit
    Q_PROPERTY(bool is_playing READ is_playing WRITE set_is_playing NOTIFY is_playing_changed)
    Q_PROPERTY(QString time_text READ time_text WRITE set_time_text NOTIFY time_text_changed)
    Q_PROPERTY(double position READ position WRITE set_position NOTIFY position_changed)  // 0 to 1 of the clip
    Q_PROPERTY(bool timecode_display READ timecode_display WRITE set_timecode_display NOTIFY
                   timecode_display_changed)  // the time display shows the timecode
    Q_PROPERTY(bool loop_enabled READ loop_enabled WRITE set_loop_enabled NOTIFY loop_enabled_changed)
    Q_PROPERTY(bool play_audio READ play_audio WRITE set_play_audio NOTIFY play_audio_changed)
    Q_PROPERTY(double volume READ volume WRITE set_volume NOTIFY volume_changed)
    Q_PROPERTY(
        int speed_index READ speed_index WRITE set_speed_index NOTIFY speed_index_changed)  // into ½×, 1×, 2×, 4×
    Q_PROPERTY(QImage clipping_overlay READ clipping_overlay WRITE set_clipping_overlay NOTIFY clipping_overlay_changed)
    Q_PROPERTY(int clipping_mode READ clipping_mode WRITE set_clipping_mode NOTIFY
                   clipping_mode_changed)  // 0 off, 1 blown highlights, 2 lost shadow detail
    Q_PROPERTY(
        reelwarden::ui::RowListModelBase* mixer_tracks READ mixer_tracks_model CONSTANT)  // the inspector's track rows
    Q_PROPERTY(
        reelwarden::ui::RowListModelBase* audio_tracks READ audio_tracks_model CONSTANT)  // the audio view's strips
    Q_PROPERTY(reelwarden::ui::RowListModelBase* waveform_ticks READ waveform_ticks_model CONSTANT)
    Q_PROPERTY(double waveform_view_start READ waveform_view_start WRITE set_waveform_view_start NOTIFY
                   waveform_view_start_changed)
    Q_PROPERTY(double waveform_view_span READ waveform_view_span WRITE set_waveform_view_span NOTIFY
                   waveform_view_span_changed)
    Q_PROPERTY(double waveform_path_width READ waveform_path_width WRITE set_waveform_path_width NOTIFY
                   waveform_path_width_changed)
    Q_PROPERTY(double waveform_aspect READ waveform_aspect WRITE set_waveform_aspect NOTIFY
                   waveform_aspect_changed)  // the waveform's detail
    Q_PROPERTY(
        bool waveform_db_scale READ waveform_db_scale WRITE set_waveform_db_scale NOTIFY waveform_db_scale_changed)
    Q_PROPERTY(int waveform_zoom_index READ waveform_zoom_index WRITE set_waveform_zoom_index NOTIFY
                   waveform_zoom_index_changed)  // into 1, 2, 4, 8
    Q_PROPERTY(QString histogram_luminance_path READ histogram_luminance_path WRITE set_histogram_luminance_path NOTIFY
                   histogram_luminance_path_changed)
    Q_PROPERTY(QString histogram_red_path READ histogram_red_path WRITE set_histogram_red_path NOTIFY
                   histogram_red_path_changed)
    Q_PROPERTY(QString histogram_green_path READ histogram_green_path WRITE set_histogram_green_path NOTIFY
                   histogram_green_path_changed)
    Q_PROPERTY(QString histogram_blue_path READ histogram_blue_path WRITE set_histogram_blue_path NOTIFY
                   histogram_blue_path_changed)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* strip_items READ strip_items_model CONSTANT)  // the strip's cards
    Q_PROPERTY(reelwarden::ui::RowListModelBase* info_groups READ info_groups_model CONSTANT)  // the Info tab
    Q_PROPERTY(reelwarden::ui::RowListModelBase* metadata_fields READ metadata_fields_model
                   CONSTANT)  // the sidecar editor's entries
    Q_PROPERTY(QStringList keyword_suggestions READ keyword_suggestions WRITE set_keyword_suggestions NOTIFY
                   keyword_suggestions_changed)
    Q_PROPERTY(int unsaved_count READ unsaved_count WRITE set_unsaved_count NOTIFY
                   unsaved_count_changed)                                                   // pending field edits
    Q_PROPERTY(bool can_paste READ can_paste WRITE set_can_paste NOTIFY can_paste_changed)  // copied field values wait
    Q_PROPERTY(
        bool sidecar_read_only READ sidecar_read_only WRITE set_sidecar_read_only NOTIFY sidecar_read_only_changed)
    Q_PROPERTY(int zoom_index READ zoom_index WRITE set_zoom_index NOTIFY zoom_index_changed)  // into zoom_levels
    Q_PROPERTY(QVariantList zoom_levels READ zoom_levels CONSTANT)             // the zoom factors, ¼ to 7
    Q_PROPERTY(double zoom_factor READ zoom_factor NOTIFY zoom_index_changed)  // zoom_levels at zoom_index
    Q_PROPERTY(bool lock_scrolling READ lock_scrolling WRITE set_lock_scrolling NOTIFY
                   lock_scrolling_changed)  // a new picture keeps the zoomed view's centre
    Q_PROPERTY(double zoom_centre_x READ zoom_centre_x WRITE set_zoom_centre_x NOTIFY
                   zoom_centre_x_changed)  // the zoomed view's middle, a fraction of the picture
    Q_PROPERTY(double zoom_centre_y READ zoom_centre_y WRITE set_zoom_centre_y NOTIFY zoom_centre_y_changed)
    Q_PROPERTY(bool histogram_rgb READ histogram_rgb WRITE set_histogram_rgb NOTIFY
                   histogram_rgb_changed)  // the three channels, else luminance
    Q_PROPERTY(int side_tab READ side_tab WRITE set_side_tab NOTIFY side_tab_changed)  // 0 Info, 1 Metadata, 2 View
    Q_PROPERTY(QStringList speed_choices READ speed_choices CONSTANT)  // the texts of speed_index's speeds
    Q_PROPERTY(bool list_mode READ list_mode WRITE set_list_mode NOTIFY list_mode_changed)  // the strip's compact cards
    Q_PROPERTY(bool playback_expanded READ playback_expanded WRITE set_playback_expanded NOTIFY
                   playback_expanded_changed)  // the inspector's groups
    Q_PROPERTY(
        bool waveform_expanded READ waveform_expanded WRITE set_waveform_expanded NOTIFY waveform_expanded_changed)
    Q_PROPERTY(bool tracks_expanded READ tracks_expanded WRITE set_tracks_expanded NOTIFY tracks_expanded_changed)
    Q_PROPERTY(bool zoom_expanded READ zoom_expanded WRITE set_zoom_expanded NOTIFY zoom_expanded_changed)
    Q_PROPERTY(bool highlights_expanded READ highlights_expanded WRITE set_highlights_expanded NOTIFY
                   highlights_expanded_changed)
public:
    // Not default-constructible, so that QML asks `create` for the window's one record.
    explicit LoupeWindowState(QObject* parent) : QObject(parent) {}
    static LoupeWindowState* create(QQmlEngine* qml, QJSEngine* js);

    int current_index() const { return current_index_; }
    void set_current_index(int value) { store(this, current_index_, value, &LoupeWindowState::current_index_changed); }
    int item_count() const { return item_count_; }
    void set_item_count(int value) { store(this, item_count_, value, &LoupeWindowState::item_count_changed); }
    QString file_name() const { return file_name_; }
    void set_file_name(const QString& value) { store(this, file_name_, value, &LoupeWindowState::file_name_changed); }
    QString file_types() const { return file_types_; }
    void set_file_types(const QString& value) {
        store(this, file_types_, value, &LoupeWindowState::file_types_changed);
    }
    int media_kind() const { return media_kind_; }
    void set_media_kind(int value) { store(this, media_kind_, value, &LoupeWindowState::media_kind_changed); }
    QString clip_info() const { return clip_info_; }
    void set_clip_info(const QString& value) { store(this, clip_info_, value, &LoupeWindowState::clip_info_changed); }
    QString picture_note() const { return picture_note_; }
    void set_picture_note(const QString& value) {
        store(this, picture_note_, value, &LoupeWindowState::picture_note_changed);
    }
    int image_width() const { return image_width_; }
    void set_image_width(int value) { store(this, image_width_, value, &LoupeWindowState::image_width_changed); }
    int image_height() const { return image_height_; }
    void set_image_height(int value) { store(this, image_height_, value, &LoupeWindowState::image_height_changed); }
    int file_size_kib() const { return file_size_kib_; }
    void set_file_size_kib(int value) { store(this, file_size_kib_, value, &LoupeWindowState::file_size_kib_changed); }
    QImage picture() const { return picture_; }
    void set_picture(const QImage& value) {  // every picture is news: pixels are not compared
        picture_ = value;
        Q_EMIT picture_changed();
    }
    int frame_width() const { return frame_width_; }
    void set_frame_width(int value) { store(this, frame_width_, value, &LoupeWindowState::frame_width_changed); }
    int frame_height() const { return frame_height_; }
    void set_frame_height(int value) { store(this, frame_height_, value, &LoupeWindowState::frame_height_changed); }
    QImage zoom_picture() const { return zoom_picture_; }
    void set_zoom_picture(const QImage& value) {  // every picture is news: pixels are not compared
        zoom_picture_ = value;
        Q_EMIT zoom_picture_changed();
    }
    bool zoom_preview_only() const { return zoom_preview_only_; }
    void set_zoom_preview_only(bool value) {
        store(this, zoom_preview_only_, value, &LoupeWindowState::zoom_preview_only_changed);
    }
    bool zoom_enabled() const { return zoom_enabled_; }
    void set_zoom_enabled(bool value) { store(this, zoom_enabled_, value, &LoupeWindowState::zoom_enabled_changed); }
    bool is_playing() const { return is_playing_; }
    void set_is_playing(bool value) { store(this, is_playing_, value, &LoupeWindowState::is_playing_changed); }
    QString time_text() const { return time_text_; }
    void set_time_text(const QString& value) { store(this, time_text_, value, &LoupeWindowState::time_text_changed); }
    double position() const { return position_; }
    void set_position(double value) { store(this, position_, value, &LoupeWindowState::position_changed); }
    bool timecode_display() const { return timecode_display_; }
    void set_timecode_display(bool value) {
        store(this, timecode_display_, value, &LoupeWindowState::timecode_display_changed);
    }
    bool loop_enabled() const { return loop_enabled_; }
    void set_loop_enabled(bool value) { store(this, loop_enabled_, value, &LoupeWindowState::loop_enabled_changed); }
    bool play_audio() const { return play_audio_; }
    void set_play_audio(bool value) { store(this, play_audio_, value, &LoupeWindowState::play_audio_changed); }
    double volume() const { return volume_; }
    void set_volume(double value) { store(this, volume_, value, &LoupeWindowState::volume_changed); }
    int speed_index() const { return speed_index_; }
    void set_speed_index(int value) { store(this, speed_index_, value, &LoupeWindowState::speed_index_changed); }
    QImage clipping_overlay() const { return clipping_overlay_; }
    void set_clipping_overlay(const QImage& value) {  // every picture is news: pixels are not compared
        clipping_overlay_ = value;
        Q_EMIT clipping_overlay_changed();
    }
    int clipping_mode() const { return clipping_mode_; }
    void set_clipping_mode(int value) { store(this, clipping_mode_, value, &LoupeWindowState::clipping_mode_changed); }
    RowListModel<AudioTrack>& mixer_tracks() { return mixer_tracks_; }
    RowListModel<AudioTrack>& audio_tracks() { return audio_tracks_; }
    RowListModel<WaveformTick>& waveform_ticks() { return waveform_ticks_; }
    RowListModelBase* mixer_tracks_model() { return &mixer_tracks_; }
    RowListModelBase* audio_tracks_model() { return &audio_tracks_; }
    RowListModelBase* waveform_ticks_model() { return &waveform_ticks_; }
    double waveform_view_start() const { return waveform_view_start_; }
    void set_waveform_view_start(double value) {
        store(this, waveform_view_start_, value, &LoupeWindowState::waveform_view_start_changed);
    }
    double waveform_view_span() const { return waveform_view_span_; }
    void set_waveform_view_span(double value) {
        store(this, waveform_view_span_, value, &LoupeWindowState::waveform_view_span_changed);
    }
    double waveform_path_width() const { return waveform_path_width_; }
    void set_waveform_path_width(double value) {
        store(this, waveform_path_width_, value, &LoupeWindowState::waveform_path_width_changed);
    }
    double waveform_aspect() const { return waveform_aspect_; }
    void set_waveform_aspect(double value) {
        store(this, waveform_aspect_, value, &LoupeWindowState::waveform_aspect_changed);
    }
    bool waveform_db_scale() const { return waveform_db_scale_; }
    void set_waveform_db_scale(bool value) {
        store(this, waveform_db_scale_, value, &LoupeWindowState::waveform_db_scale_changed);
    }
    int waveform_zoom_index() const { return waveform_zoom_index_; }
    void set_waveform_zoom_index(int value) {
        store(this, waveform_zoom_index_, value, &LoupeWindowState::waveform_zoom_index_changed);
    }
    QString histogram_luminance_path() const { return histogram_luminance_path_; }
    void set_histogram_luminance_path(const QString& value) {
        store(this, histogram_luminance_path_, value, &LoupeWindowState::histogram_luminance_path_changed);
    }
    QString histogram_red_path() const { return histogram_red_path_; }
    void set_histogram_red_path(const QString& value) {
        store(this, histogram_red_path_, value, &LoupeWindowState::histogram_red_path_changed);
    }
    QString histogram_green_path() const { return histogram_green_path_; }
    void set_histogram_green_path(const QString& value) {
        store(this, histogram_green_path_, value, &LoupeWindowState::histogram_green_path_changed);
    }
    QString histogram_blue_path() const { return histogram_blue_path_; }
    void set_histogram_blue_path(const QString& value) {
        store(this, histogram_blue_path_, value, &LoupeWindowState::histogram_blue_path_changed);
    }

    RowListModel<StripItem>& strip_items() { return strip_items_; }
    RowListModel<InfoGroup>& info_groups() { return info_groups_; }
    RowListModel<SidecarFieldRow>& metadata_fields() { return metadata_fields_; }
    RowListModelBase* strip_items_model() { return &strip_items_; }
    RowListModelBase* info_groups_model() { return &info_groups_; }
    RowListModelBase* metadata_fields_model() { return &metadata_fields_; }
    QStringList keyword_suggestions() const { return keyword_suggestions_; }
    void set_keyword_suggestions(const QStringList& value) {
        store(this, keyword_suggestions_, value, &LoupeWindowState::keyword_suggestions_changed);
    }
    int unsaved_count() const { return unsaved_count_; }
    void set_unsaved_count(int value) { store(this, unsaved_count_, value, &LoupeWindowState::unsaved_count_changed); }
    bool can_paste() const { return can_paste_; }
    void set_can_paste(bool value) { store(this, can_paste_, value, &LoupeWindowState::can_paste_changed); }
    bool sidecar_read_only() const { return sidecar_read_only_; }
    void set_sidecar_read_only(bool value) {
        store(this, sidecar_read_only_, value, &LoupeWindowState::sidecar_read_only_changed);
    }
    int zoom_index() const { return zoom_index_; }
    void set_zoom_index(int value) { store(this, zoom_index_, value, &LoupeWindowState::zoom_index_changed); }
    static QVariantList zoom_levels() { return {0.25, 0.5, 0.75, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}; }
    // An index beyond the levels takes the nearest one.
    double zoom_factor() const {
        const QVariantList levels = zoom_levels();
        return levels[std::clamp(zoom_index_, 0, static_cast<int>(levels.size()) - 1)].toDouble();
    }
    bool lock_scrolling() const { return lock_scrolling_; }
    void set_lock_scrolling(bool value) {
        store(this, lock_scrolling_, value, &LoupeWindowState::lock_scrolling_changed);
    }
    double zoom_centre_x() const { return zoom_centre_x_; }
    void set_zoom_centre_x(double value) {
        store(this, zoom_centre_x_, value, &LoupeWindowState::zoom_centre_x_changed);
    }
    double zoom_centre_y() const { return zoom_centre_y_; }
    void set_zoom_centre_y(double value) {
        store(this, zoom_centre_y_, value, &LoupeWindowState::zoom_centre_y_changed);
    }
    bool histogram_rgb() const { return histogram_rgb_; }
    void set_histogram_rgb(bool value) { store(this, histogram_rgb_, value, &LoupeWindowState::histogram_rgb_changed); }
    int side_tab() const { return side_tab_; }
    void set_side_tab(int value) { store(this, side_tab_, value, &LoupeWindowState::side_tab_changed); }
    static QStringList speed_choices() {
        return {QStringLiteral("½×"), QStringLiteral("1×"), QStringLiteral("2×"), QStringLiteral("4×")};
    }
    bool list_mode() const { return list_mode_; }
    void set_list_mode(bool value) { store(this, list_mode_, value, &LoupeWindowState::list_mode_changed); }
    bool playback_expanded() const { return playback_expanded_; }
    void set_playback_expanded(bool value) {
        store(this, playback_expanded_, value, &LoupeWindowState::playback_expanded_changed);
    }
    bool waveform_expanded() const { return waveform_expanded_; }
    void set_waveform_expanded(bool value) {
        store(this, waveform_expanded_, value, &LoupeWindowState::waveform_expanded_changed);
    }
    bool tracks_expanded() const { return tracks_expanded_; }
    void set_tracks_expanded(bool value) {
        store(this, tracks_expanded_, value, &LoupeWindowState::tracks_expanded_changed);
    }
    bool zoom_expanded() const { return zoom_expanded_; }
    void set_zoom_expanded(bool value) { store(this, zoom_expanded_, value, &LoupeWindowState::zoom_expanded_changed); }
    bool highlights_expanded() const { return highlights_expanded_; }
    void set_highlights_expanded(bool value) {
        store(this, highlights_expanded_, value, &LoupeWindowState::highlights_expanded_changed);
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
    void keyword_suggestions_changed();
    void unsaved_count_changed();
    void can_paste_changed();
    void sidecar_read_only_changed();
    void zoom_index_changed();
    void lock_scrolling_changed();
    void zoom_centre_x_changed();
    void zoom_centre_y_changed();
    void histogram_rgb_changed();
    void side_tab_changed();
    void list_mode_changed();
    void playback_expanded_changed();
    void waveform_expanded_changed();
    void tracks_expanded_changed();
    void zoom_expanded_changed();
    void highlights_expanded_changed();
    void current_index_changed();
    void item_count_changed();
    void file_name_changed();
    void file_types_changed();
    void media_kind_changed();
    void clip_info_changed();
    void picture_note_changed();
    void image_width_changed();
    void image_height_changed();
    void file_size_kib_changed();
    void picture_changed();
    void frame_width_changed();
    void frame_height_changed();
    void zoom_picture_changed();
    void zoom_preview_only_changed();
    void zoom_enabled_changed();
    void is_playing_changed();
    void time_text_changed();
    void position_changed();
    void timecode_display_changed();
    void loop_enabled_changed();
    void play_audio_changed();
    void volume_changed();
    void speed_index_changed();
    void clipping_overlay_changed();
    void clipping_mode_changed();
    void waveform_view_start_changed();
    void waveform_view_span_changed();
    void waveform_path_width_changed();
    void waveform_aspect_changed();
    void waveform_db_scale_changed();
    void waveform_zoom_index_changed();
    void histogram_luminance_path_changed();
    void histogram_red_path_changed();
    void histogram_green_path_changed();
    void histogram_blue_path_changed();

private:
    int current_index_ = 0;
    int item_count_ = 0;
    QString file_name_;
    QString file_types_;
    int media_kind_ = 0;
    QString clip_info_;
    QString picture_note_;
    int image_width_ = 0;
    int image_height_ = 0;
    int file_size_kib_ = 0;
    QImage picture_;
    int frame_width_ = 0;
    int frame_height_ = 0;
    QImage zoom_picture_;
    bool zoom_preview_only_ = false;
    bool zoom_enabled_ = false;
    bool is_playing_ = false;
    QString time_text_;
    double position_ = 0;
    bool timecode_display_ = false;
    bool loop_enabled_ = false;
    bool play_audio_ = true;
    double volume_ = 0.8;
    int speed_index_ = 1;
    QImage clipping_overlay_;
    int clipping_mode_ = 0;
    RowListModel<AudioTrack> mixer_tracks_;
    RowListModel<WaveformTick> waveform_ticks_;
    RowListModel<AudioTrack> audio_tracks_;
    double waveform_view_start_ = 0;
    double waveform_view_span_ = 1;
    double waveform_path_width_ = 1000;
    double waveform_aspect_ = 10;
    bool waveform_db_scale_ = false;
    int waveform_zoom_index_ = 0;
    QString histogram_luminance_path_;
    QString histogram_red_path_;
    QString histogram_green_path_;
    QString histogram_blue_path_;
    RowListModel<StripItem> strip_items_;
    RowListModel<InfoGroup> info_groups_;
    RowListModel<SidecarFieldRow> metadata_fields_;
    QStringList keyword_suggestions_;
    int unsaved_count_ = 0;
    bool can_paste_ = false;
    bool sidecar_read_only_ = false;
    int zoom_index_ = 3;  // factor 1
    bool lock_scrolling_ = false;
    double zoom_centre_x_ = 0.5;
    double zoom_centre_y_ = 0.5;
    bool histogram_rgb_ = false;
    int side_tab_ = 0;
    bool list_mode_ = false;
    bool playback_expanded_ = true;
    bool waveform_expanded_ = true;
    bool tracks_expanded_ = true;
    bool zoom_expanded_ = true;
    bool highlights_expanded_ = true;
};

}  // namespace reelwarden::ui
