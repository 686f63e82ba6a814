#pragma once
// Everything the Ingest window shows and every action it hands on: the controller writes the values
// and installs the slots, the window's QML binds to the values and calls the invokables.
#include <QImage>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/handler_slot.h"
#include "ui/ingest/ingest_rows.h"
#include "ui/ingest/slot_enum.h"
#include "ui/row_list_model.h"
#include "ui/templates/template_row_value.h"
#include "ui/state_helpers.h"

namespace reelwarden::ui::ingest {

class DragPictures;

// What a drop on a slot carries, as the controller judges it: a payload text, or else the files.
struct DragData {
    std::optional<std::string> text;
    std::optional<std::vector<std::filesystem::path>> files;
    bool operator==(const DragData&) const = default;
};

// A file manager's drag brings the URLs and a text/plain that repeats them: such a text is no
// payload of its own, so the drag counts as a file list. Any other text stays the drag's text.
DragData make_drag_data(const QString& text, const QList<QUrl>& urls);

// The platform's word for the reveal entries until the controller writes its own.
QString default_reveal_label();

class IngestWindowState : public QObject {
    Q_OBJECT
    REELWARDEN_HANDLER_SLOTS(IngestWindowState)
    QML_ELEMENT
    QML_SINGLETON
    // The values only the controller writes, each with its value before the controller first writes it.
    REELWARDEN_READ_ONLY_PROPERTY(bool, has_source, false);
    REELWARDEN_READ_ONLY_PROPERTY(int, source_kind, 0);  // a SourceKind (ui/source_kind_enum.h)
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_name, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_label, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, source_is_volume, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, embeds_profiles, false);  // JPEG copies receive a colour profile
    REELWARDEN_READ_ONLY_PROPERTY(bool, source_is_new, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_scope, QStringLiteral("Whole card"));
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_folder, {});
    REELWARDEN_READ_ONLY_PROPERTY(QStringList, source_folders, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_summary, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, source_detail, {});
    REELWARDEN_READ_ONLY_PROPERTY(int, photo_count, -1);  // -1 until the source is counted
    REELWARDEN_READ_ONLY_PROPERTY(int, video_count, -1);
    REELWARDEN_READ_ONLY_PROPERTY(int, audio_count, -1);
    REELWARDEN_READ_ONLY_PROPERTY(QString, photos_label, QStringLiteral("Photos"));
    REELWARDEN_READ_ONLY_PROPERTY(QString, video_label, QStringLiteral("Video"));
    REELWARDEN_READ_ONLY_PROPERTY(QString, audio_label, QStringLiteral("Audio"));
    REELWARDEN_READ_ONLY_PROPERTY(QString, photo_files, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, video_files, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, audio_files, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, has_primary, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, primary_name, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, primary_folder, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, primary_is_folder, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, primary_is_cloud, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, primary_free, {});  // "{} free", empty until the free space is read
    REELWARDEN_READ_ONLY_PROPERTY(bool, primary_on_volume, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, primary_volume, {});
    REELWARDEN_READ_ONLY_PROPERTY(QStringList, primary_recent_folders, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, has_backup, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, backup_name, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, backup_folder, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, backup_is_folder, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, backup_is_cloud, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, backup_free, {});  // "{} free", empty until the free space is read
    REELWARDEN_READ_ONLY_PROPERTY(bool, backup_on_volume, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, backup_volume, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, backup_warning, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, options_saved, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, plan_summary, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, plan_hint, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, template_error, {});
    REELWARDEN_READ_ONLY_PROPERTY(int, clock_warning, 0);  // a ClockLine (ui/ingest/clock_line_enum.h)
    REELWARDEN_READ_ONLY_PROPERTY(QString, clock_title, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, clock_detail, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, device_warning, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, left_on_card, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, resolves_to, QStringLiteral("Resolves to (Primary)"));
    REELWARDEN_READ_ONLY_PROPERTY(QString, capture_dates_title, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, capture_dates_note, {});  // empty: no note
    REELWARDEN_READ_ONLY_PROPERTY(bool, busy, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, status_text, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, jobs_active, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, jobs_text, QStringLiteral("No jobs running"));
    REELWARDEN_READ_ONLY_PROPERTY(bool, uploads_failed, false);
    REELWARDEN_READ_ONLY_PROPERTY(QString, reveal_label, default_reveal_label());
    REELWARDEN_READ_ONLY_PROPERTY(bool, options_open, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, template_open, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, health_open, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, time_shift_open, false);
    REELWARDEN_READ_ONLY_PROPERTY(int, template_kind, 0);  // a MediaType (ui/media_type_enum.h)
    REELWARDEN_READ_ONLY_PROPERTY(QString, health_name, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, health_path, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, health_measured, false);
    REELWARDEN_READ_ONLY_PROPERTY(bool, health_checking, false);
    // The popup's one fact most worth hearing as it opens.
    REELWARDEN_READ_ONLY_PROPERTY(QString, health_verdict, {});
    REELWARDEN_READ_ONLY_PROPERTY(bool, speed_test_running, false);
    REELWARDEN_READ_ONLY_PROPERTY(double, speed_test_progress, 0.0);  // 0 to 1
    REELWARDEN_READ_ONLY_PROPERTY(QString, speed_test_status, {});
    REELWARDEN_READ_ONLY_PROPERTY(QString, volume_drag_image, {});  // image://ingest-drag/<n>, empty for none
    REELWARDEN_READ_ONLY_PROPERTY(int, volume_drag_hotspot_x, 0);
    REELWARDEN_READ_ONLY_PROPERTY(int, volume_drag_hotspot_y, 0);
    // The values the window writes too: the transfer options, the Project field, the drag state.
    REELWARDEN_PROPERTY(bool, copy_photos, true);
    REELWARDEN_PROPERTY(bool, copy_video, true);
    REELWARDEN_PROPERTY(bool, copy_audio, true);
    REELWARDEN_PROPERTY(bool, incremental, true);
    REELWARDEN_PROPERTY(int, verification, 2);   // 0 sizes only, 1 source, 2 source and destination
    REELWARDEN_PROPERTY(int, photo_filter, 0);   // 0 both, 1 raw, 2 JPEG
    REELWARDEN_PROPERTY(int, locked_filter, 0);  // 0 both, 1 locked, 2 unlocked
    REELWARDEN_PROPERTY(bool, apply_template, false);
    REELWARDEN_PROPERTY(int, open_mode, 0);  // 0 after the ingest, 1 don't open
    REELWARDEN_PROPERTY(bool, open_in_background, false);
    REELWARDEN_PROPERTY(bool, unmount_after, true);
    REELWARDEN_PROPERTY(QString, project_name, {});
    REELWARDEN_PROPERTY(bool, volume_dragging, false);
    REELWARDEN_PROPERTY(QString, pressed_volume, {});  // key of the tile whose button just went down
    // The naming template being edited (a C++ keyword, so its accessors are named apart).
    Q_PROPERTY(reelwarden::ui::templates::TemplateRowValue template READ template_row WRITE set_template_row NOTIFY
                   template_changed)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* volumes READ volumes_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* preview_rows READ preview_rows_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* destination_warnings READ destination_warnings_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* health_rows READ health_rows_model CONSTANT)
    Q_PROPERTY(reelwarden::ui::RowListModelBase* time_shift_groups READ time_shift_groups_model CONSTANT)

public:
    explicit IngestWindowState(QObject* parent);
    ~IngestWindowState() override;
    static IngestWindowState* create(QQmlEngine* qml, QJSEngine* js);

    templates::TemplateRowValue template_row() const { return template_row_; }
    void set_template_row(const templates::TemplateRowValue& value) {
        store(this, template_row_, value, &IngestWindowState::template_changed);
    }

    RowListModel<VolumeEntry>& volumes() { return volumes_; }
    RowListModel<PreviewRow>& preview_rows() { return preview_rows_; }
    RowListModel<DestinationHint>& destination_warnings() { return destination_warnings_; }
    RowListModel<HealthRow>& health_rows() { return health_rows_; }
    RowListModel<TimeShiftGroup>& time_shift_groups() { return time_shift_groups_; }

    // Shows `picture` under the pointer of the next volume drag; a null picture clears it. Each
    // picture gets a URL of its own, since the image provider is asked only once per URL.
    void set_volume_drag_picture(const QImage& picture);
    // Lets `engine` (the window's) load the drag pictures; the engine owns what it is given. A window's
    // record (one whose parent is the window's engine) serves its engine from the start.
    void serve_drag_pictures(QQmlEngine& engine) const;

    // Calls from the window; without a slot only a warning, drops are refused, payloads are empty. A
    // role is a Slot.
    Q_INVOKABLE bool accepts_drop(int role, const QString& text, const QList<QUrl>& urls) const;
    Q_INVOKABLE void drop(int role, const QString& text, const QList<QUrl>& urls) const;
    Q_INVOKABLE QString drag_text(const QString& key) const;
    Q_INVOKABLE void drag_image(double x, double y, double width, double height, double pointer_x,
                                double pointer_y) const;
    Q_INVOKABLE void volume_action(const QString& key, const QString& word) const;
    Q_INVOKABLE void choose_folder(int role) const;  // Slot.Source or Slot.Primary
    Q_INVOKABLE void source_path(const QString& folder) const;
    Q_INVOKABLE void primary_path(const QString& path) const;
    Q_INVOKABLE void source_action(const QString& word) const;
    Q_INVOKABLE void primary_action(const QString& word) const;
    Q_INVOKABLE void backup_action(const QString& word) const;
    Q_INVOKABLE void toggle_media_type(int kind) const;
    Q_INVOKABLE void media_types_all(const QString& which) const;
    Q_INVOKABLE void options_changed() const;
    Q_INVOKABLE void project_changed() const;
    Q_INVOKABLE void open_options() const;
    Q_INVOKABLE void close_options(bool keep) const;
    Q_INVOKABLE void apply_options() const;
    Q_INVOKABLE void revert_options() const;
    Q_INVOKABLE void edit_metadata_template() const;
    Q_INVOKABLE void edit_template(int kind) const;
    Q_INVOKABLE void template_default() const;
    Q_INVOKABLE void close_template(bool accept) const;
    Q_INVOKABLE void check_health(int destination) const;
    Q_INVOKABLE void speed_test() const;
    Q_INVOKABLE void stop_test() const;
    Q_INVOKABLE void close_health() const;
    Q_INVOKABLE void open_time_shift() const;
    Q_INVOKABLE void shift_minutes(int group, const QString& days, const QString& hours, const QString& minutes) const;
    Q_INVOKABLE void shift_first_file(int group, const QString& text) const;
    Q_INVOKABLE void use_suggested_shift(int group) const;
    Q_INVOKABLE void clear_shifts() const;
    Q_INVOKABLE void close_time_shift(bool apply) const;
    Q_INVOKABLE void retry_uploads() const;
    Q_INVOKABLE void start() const;
    Q_INVOKABLE void close() const;
    Q_INVOKABLE void close_requested() const;

    // The controller's slots, one per invokable above.
    REELWARDEN_HANDLER(on_accepts_drop, bool(Slot role, const DragData&));
    REELWARDEN_HANDLER(on_drop, void(Slot role, const DragData&));
    REELWARDEN_HANDLER(on_drag_text, QString(const QString& key));
    REELWARDEN_HANDLER(on_drag_image,
                       void(double x, double y, double width, double height, double pointer_x, double pointer_y));
    REELWARDEN_HANDLER(on_volume_action, void(const QString& key, const QString& word));
    REELWARDEN_HANDLER(on_choose_folder, void(Slot role));
    REELWARDEN_HANDLER(on_source_path, void(const QString& folder));
    REELWARDEN_HANDLER(on_primary_path, void(const QString& path));
    REELWARDEN_HANDLER(on_source_action, void(const QString& word));
    REELWARDEN_HANDLER(on_primary_action, void(const QString& word));
    REELWARDEN_HANDLER(on_backup_action, void(const QString& word));
    REELWARDEN_HANDLER(on_toggle_media_type, void(int kind));
    REELWARDEN_HANDLER(on_media_types_all, void(const QString& which));
    REELWARDEN_HANDLER(on_options_changed, void());
    REELWARDEN_HANDLER(on_project_changed, void());
    REELWARDEN_HANDLER(on_open_options, void());
    REELWARDEN_HANDLER(on_close_options, void(bool keep));
    REELWARDEN_HANDLER(on_apply_options, void());
    REELWARDEN_HANDLER(on_revert_options, void());
    REELWARDEN_HANDLER(on_edit_metadata_template, void());
    REELWARDEN_HANDLER(on_edit_template, void(int kind));
    REELWARDEN_HANDLER(on_template_default, void());
    REELWARDEN_HANDLER(on_close_template, void(bool accept));
    REELWARDEN_HANDLER(on_check_health, void(int destination));
    REELWARDEN_HANDLER(on_speed_test, void());
    REELWARDEN_HANDLER(on_stop_test, void());
    REELWARDEN_HANDLER(on_close_health, void());
    REELWARDEN_HANDLER(on_open_time_shift, void());
    REELWARDEN_HANDLER(on_shift_minutes,
                       void(int group, const QString& days, const QString& hours, const QString& minutes));
    REELWARDEN_HANDLER(on_shift_first_file, void(int group, const QString& text));
    REELWARDEN_HANDLER(on_use_suggested_shift, void(int group));
    REELWARDEN_HANDLER(on_clear_shifts, void());
    REELWARDEN_HANDLER(on_close_time_shift, void(bool apply));
    REELWARDEN_HANDLER(on_retry_uploads, void());
    REELWARDEN_HANDLER(on_start, void());
    REELWARDEN_HANDLER(on_close, void());
    REELWARDEN_HANDLER(on_close_requested, void());

Q_SIGNALS:
    void template_changed();

private:
    RowListModelBase* volumes_model() { return &volumes_; }
    RowListModelBase* preview_rows_model() { return &preview_rows_; }
    RowListModelBase* destination_warnings_model() { return &destination_warnings_; }
    RowListModelBase* health_rows_model() { return &health_rows_; }
    RowListModelBase* time_shift_groups_model() { return &time_shift_groups_; }

    templates::TemplateRowValue template_row_;
    RowListModel<VolumeEntry> volumes_;
    RowListModel<PreviewRow> preview_rows_;
    RowListModel<DestinationHint> destination_warnings_;
    RowListModel<HealthRow> health_rows_;
    RowListModel<TimeShiftGroup> time_shift_groups_;
    std::shared_ptr<DragPictures> drag_pictures_;
    int drag_picture_serial_ = 0;
};

}  // namespace reelwarden::ui::ingest
