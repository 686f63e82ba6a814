#pragma once
// The loupe window's shared state as far as its player and the browser write and read it; the window
// adds the rest.
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

#include "ui/loupe/loupe_audio_rows.h"
#include "ui/row_list_model.h"
#include "ui/window_state.h"

namespace reelwarden::ui {

class LoupeWindowState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int current_index READ current_index WRITE set_current_index NOTIFY current_index_changed)  // index of the shown item in the loupe list
    Q_PROPERTY(int item_count READ item_count WRITE set_item_count NOTIFY item_count_changed)  // items in the loupe list
    Q_PROPERTY(QString file_name READ file_name WRITE set_file_name NOTIFY file_name_changed)  // the shown item's main file
    Q_PROPERTY(QString file_types READ file_types WRITE set_file_types NOTIFY file_types_changed)  // "CR2+JPG"
    Q_PROPERTY(int media_kind READ media_kind WRITE set_media_kind NOTIFY media_kind_changed)  // 0 still image, 1 video, 2 audio
    Q_PROPERTY(QString clip_info READ clip_info WRITE set_clip_info NOTIFY clip_info_changed)  // a clip's resolution and length, or its sound format
    Q_PROPERTY(int image_width READ image_width WRITE set_image_width NOTIFY image_width_changed)  // the full image as oriented; 0 when unknown
    Q_PROPERTY(int image_height READ image_height WRITE set_image_height NOTIFY image_height_changed)
    Q_PROPERTY(int file_size_kib READ file_size_kib WRITE set_file_size_kib NOTIFY file_size_kib_changed)
    Q_PROPERTY(QImage picture READ picture WRITE set_picture NOTIFY picture_changed)  // the current video frame or still
    Q_PROPERTY(int frame_width READ frame_width WRITE set_frame_width NOTIFY frame_width_changed)
    Q_PROPERTY(int frame_height READ frame_height WRITE set_frame_height NOTIFY frame_height_changed)
    Q_PROPERTY(QImage zoom_picture READ zoom_picture WRITE set_zoom_picture NOTIFY zoom_picture_changed)  // the full-resolution still of a paused clip, over the frame
    Q_PROPERTY(bool zoom_preview_only READ zoom_preview_only WRITE set_zoom_preview_only NOTIFY zoom_preview_only_changed)  // the picture shown is of reduced resolution
    Q_PROPERTY(bool zoom_enabled READ zoom_enabled WRITE set_zoom_enabled NOTIFY zoom_enabled_changed)  // zoomed beyond fit
    Q_PROPERTY(bool is_playing READ is_playing WRITE set_is_playing NOTIFY is_playing_changed)
    Q_PROPERTY(QString time_text READ time_text WRITE set_time_text NOTIFY time_text_changed)
    Q_PROPERTY(double position READ position WRITE set_position NOTIFY position_changed)  // 0 to 1 of the clip
    Q_PROPERTY(bool timecode_display READ timecode_display WRITE set_timecode_display NOTIFY timecode_display_updated)  // the time display shows the timecode
    Q_PROPERTY(bool loop_enabled READ loop_enabled WRITE set_loop_enabled NOTIFY loop_enabled_changed)
    Q_PROPERTY(bool play_audio READ play_audio WRITE set_play_audio NOTIFY play_audio_updated)
    Q_PROPERTY(double volume READ volume WRITE set_volume NOTIFY volume_updated)
    Q_PROPERTY(int speed_index READ speed_index WRITE set_speed_index NOTIFY speed_index_changed)  // into ½×, 1×, 2×, 4×
    Q_PROPERTY(QImage clipping_overlay READ clipping_overlay WRITE set_clipping_overlay NOTIFY clipping_overlay_updated)
    Q_PROPERTY(int clipping_mode READ clipping_mode WRITE set_clipping_mode NOTIFY clipping_mode_changed)  // 0 off, 1 blown highlights, 2 lost shadow detail
    Q_PROPERTY(reelwarden::ui::RowListModelBase* mixer_tracks READ mixer_tracks_model CONSTANT)  // the inspector's track rows
    Q_PROPERTY(reelwarden::ui::RowListModelBase* audio_tracks READ audio_tracks_model CONSTANT)  // the audio view's strips
    Q_PROPERTY(reelwarden::ui::RowListModelBase* waveform_ticks READ waveform_ticks_model CONSTANT)
    Q_PROPERTY(double waveform_view_start READ waveform_view_start WRITE set_waveform_view_start NOTIFY waveform_view_start_changed)
    Q_PROPERTY(double waveform_view_span READ waveform_view_span WRITE set_waveform_view_span NOTIFY waveform_view_span_changed)
    Q_PROPERTY(double waveform_path_width READ waveform_path_width WRITE set_waveform_path_width NOTIFY waveform_path_width_changed)
    Q_PROPERTY(double waveform_aspect READ waveform_aspect WRITE set_waveform_aspect NOTIFY waveform_aspect_changed)  // the waveform's detail
    Q_PROPERTY(bool waveform_db_scale READ waveform_db_scale WRITE set_waveform_db_scale NOTIFY waveform_db_scale_changed)
    Q_PROPERTY(int waveform_zoom_index READ waveform_zoom_index WRITE set_waveform_zoom_index NOTIFY waveform_zoom_index_changed)  // into 1, 2, 4, 8
    Q_PROPERTY(QString histogram_luminance_path READ histogram_luminance_path WRITE set_histogram_luminance_path NOTIFY histogram_luminance_path_changed)
    Q_PROPERTY(QString histogram_red_path READ histogram_red_path WRITE set_histogram_red_path NOTIFY histogram_red_path_changed)
    Q_PROPERTY(QString histogram_green_path READ histogram_green_path WRITE set_histogram_green_path NOTIFY histogram_green_path_changed)
    Q_PROPERTY(QString histogram_blue_path READ histogram_blue_path WRITE set_histogram_blue_path NOTIFY histogram_blue_path_changed)
public:
    explicit LoupeWindowState(QObject* parent = nullptr) : QObject(parent) {}

    int current_index() const { return current_index_; }
    void set_current_index(int value) { store(this, current_index_, value, &LoupeWindowState::current_index_changed); }
    int item_count() const { return item_count_; }
    void set_item_count(int value) { store(this, item_count_, value, &LoupeWindowState::item_count_changed); }
    QString file_name() const { return file_name_; }
    void set_file_name(const QString& value) { store(this, file_name_, value, &LoupeWindowState::file_name_changed); }
    QString file_types() const { return file_types_; }
    void set_file_types(const QString& value) { store(this, file_types_, value, &LoupeWindowState::file_types_changed); }
    int media_kind() const { return media_kind_; }
    void set_media_kind(int value) { store(this, media_kind_, value, &LoupeWindowState::media_kind_changed); }
    QString clip_info() const { return clip_info_; }
    void set_clip_info(const QString& value) { store(this, clip_info_, value, &LoupeWindowState::clip_info_changed); }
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
    void set_zoom_preview_only(bool value) { store(this, zoom_preview_only_, value, &LoupeWindowState::zoom_preview_only_changed); }
    bool zoom_enabled() const { return zoom_enabled_; }
    void set_zoom_enabled(bool value) { store(this, zoom_enabled_, value, &LoupeWindowState::zoom_enabled_changed); }
    bool is_playing() const { return is_playing_; }
    void set_is_playing(bool value) { store(this, is_playing_, value, &LoupeWindowState::is_playing_changed); }
    QString time_text() const { return time_text_; }
    void set_time_text(const QString& value) { store(this, time_text_, value, &LoupeWindowState::time_text_changed); }
    double position() const { return position_; }
    void set_position(double value) { store(this, position_, value, &LoupeWindowState::position_changed); }
    bool timecode_display() const { return timecode_display_; }
    void set_timecode_display(bool value) { store(this, timecode_display_, value, &LoupeWindowState::timecode_display_updated); }
    bool loop_enabled() const { return loop_enabled_; }
    void set_loop_enabled(bool value) { store(this, loop_enabled_, value, &LoupeWindowState::loop_enabled_changed); }
    bool play_audio() const { return play_audio_; }
    void set_play_audio(bool value) { store(this, play_audio_, value, &LoupeWindowState::play_audio_updated); }
    double volume() const { return volume_; }
    void set_volume(double value) { store(this, volume_, value, &LoupeWindowState::volume_updated); }
    int speed_index() const { return speed_index_; }
    void set_speed_index(int value) { store(this, speed_index_, value, &LoupeWindowState::speed_index_changed); }
    QImage clipping_overlay() const { return clipping_overlay_; }
    void set_clipping_overlay(const QImage& value) {  // every picture is news: pixels are not compared
        clipping_overlay_ = value;
        Q_EMIT clipping_overlay_updated();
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
    void set_waveform_view_start(double value) { store(this, waveform_view_start_, value, &LoupeWindowState::waveform_view_start_changed); }
    double waveform_view_span() const { return waveform_view_span_; }
    void set_waveform_view_span(double value) { store(this, waveform_view_span_, value, &LoupeWindowState::waveform_view_span_changed); }
    double waveform_path_width() const { return waveform_path_width_; }
    void set_waveform_path_width(double value) { store(this, waveform_path_width_, value, &LoupeWindowState::waveform_path_width_changed); }
    double waveform_aspect() const { return waveform_aspect_; }
    void set_waveform_aspect(double value) { store(this, waveform_aspect_, value, &LoupeWindowState::waveform_aspect_changed); }
    bool waveform_db_scale() const { return waveform_db_scale_; }
    void set_waveform_db_scale(bool value) { store(this, waveform_db_scale_, value, &LoupeWindowState::waveform_db_scale_changed); }
    int waveform_zoom_index() const { return waveform_zoom_index_; }
    void set_waveform_zoom_index(int value) { store(this, waveform_zoom_index_, value, &LoupeWindowState::waveform_zoom_index_changed); }
    QString histogram_luminance_path() const { return histogram_luminance_path_; }
    void set_histogram_luminance_path(const QString& value) { store(this, histogram_luminance_path_, value, &LoupeWindowState::histogram_luminance_path_changed); }
    QString histogram_red_path() const { return histogram_red_path_; }
    void set_histogram_red_path(const QString& value) { store(this, histogram_red_path_, value, &LoupeWindowState::histogram_red_path_changed); }
    QString histogram_green_path() const { return histogram_green_path_; }
    void set_histogram_green_path(const QString& value) { store(this, histogram_green_path_, value, &LoupeWindowState::histogram_green_path_changed); }
    QString histogram_blue_path() const { return histogram_blue_path_; }
    void set_histogram_blue_path(const QString& value) { store(this, histogram_blue_path_, value, &LoupeWindowState::histogram_blue_path_changed); }

    // The player, zoom and clipping controls; each runs its handler (nothing without one). The four
    // named like a property's change carry the user's choice; the property's own notification ends in
    // _updated.
    Q_INVOKABLE void play_state_changed() const { call(on_play_state_changed); }
    Q_INVOKABLE void seek_to_start() const { call(on_seek_to_start); }
    Q_INVOKABLE void seek_to_fraction(double fraction) const { call(on_seek_to_fraction, fraction); }
    Q_INVOKABLE void next_file() const { call(on_next_file); }
    Q_INVOKABLE void loop_changed(bool on) const { call(on_loop_changed, on); }
    Q_INVOKABLE void play_audio_changed(bool on) const { call(on_play_audio_changed, on); }
    Q_INVOKABLE void volume_changed(double volume) const { call(on_volume_changed, volume); }
    Q_INVOKABLE void speed_changed(int index) const { call(on_speed_changed, index); }
    Q_INVOKABLE void timecode_display_changed() const { call(on_timecode_display_changed); }
    Q_INVOKABLE void zoom_changed() const { call(on_zoom_changed); }
    Q_INVOKABLE void track_mute_toggled(int track) const { call(on_track_mute_toggled, track); }
    Q_INVOKABLE void track_solo_toggled(int track) const { call(on_track_solo_toggled, track); }
    Q_INVOKABLE void track_option_changed(int track, bool on) const { call(on_track_option_changed, track, on); }
    Q_INVOKABLE void waveform_view_changed() const { call(on_waveform_view_changed); }  // scale or zoom
    Q_INVOKABLE void waveform_resized() const { call(on_waveform_resized); }
    Q_INVOKABLE void clipping_overlay_changed(int mode) const { call(on_clipping_overlay_changed, mode); }
    std::function<void()> on_play_state_changed;
    std::function<void()> on_seek_to_start;
    std::function<void(double)> on_seek_to_fraction;
    std::function<void()> on_next_file;
    std::function<void(bool)> on_loop_changed;
    std::function<void(bool)> on_play_audio_changed;
    std::function<void(double)> on_volume_changed;
    std::function<void(int)> on_speed_changed;
    std::function<void()> on_timecode_display_changed;
    std::function<void()> on_zoom_changed;
    std::function<void(int)> on_track_mute_toggled;
    std::function<void(int)> on_track_solo_toggled;
    std::function<void(int, bool)> on_track_option_changed;
    std::function<void()> on_waveform_view_changed;
    std::function<void()> on_waveform_resized;
    std::function<void(int)> on_clipping_overlay_changed;

Q_SIGNALS:
    void current_index_changed();
    void item_count_changed();
    void file_name_changed();
    void file_types_changed();
    void media_kind_changed();
    void clip_info_changed();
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
    void timecode_display_updated();
    void loop_enabled_changed();
    void play_audio_updated();
    void volume_updated();
    void speed_index_changed();
    void clipping_overlay_updated();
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
};

}  // namespace reelwarden::ui
