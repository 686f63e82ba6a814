/*
 * Answers for the controller behind the ingest window: it writes values into the window's state
 * and logs the calls the state makes back. A table maps each plain value's name to a pair of
 * functions, one writing a QVariant and one copying the value from a fresh state, and set() and
 * reset() both work through it. Lists of rows take a separate path, where maps are turned into row
 * objects by their property names. The constructor first checks the table against the state's own
 * properties, then fills the state's callbacks, nearly all of which end in record(). The callbacks
 * hold a pointer to the fixture and the fixture holds a reference to the state, so both must be
 * alive whenever the window calls.
 */
#include "support/ingest_state_fixture.h"

#include <QJSEngine>
#include <QMetaProperty>

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace reelwarden::testing {
namespace {

// How the fixture writes one value of the state: from a QVariant, or as a fresh state has it.
struct Value {
    // A plain function pointer is enough because the state is passed in on each call; nothing is
    // captured, so one table serves any number of fixtures.
    void (*set)(ui::ingest::IngestWindowState&, const QVariant&);
    // Takes the default from a state built by the caller, so no default is written down a second
    // time here.
    void (*reset)(ui::ingest::IngestWindowState&, const ui::ingest::IngestWindowState& fresh);
};

// Getter and Setter are member pointers given as template arguments, so each property gets its own
// pair of functions at compile time. The value's type is read off the getter's return type with
// const and reference removed: a getter returning const QString& gives QString.
template <auto Getter, auto Setter>
Value value_of() {
    using Type = std::remove_cvref_t<std::invoke_result_t<decltype(Getter), const ui::ingest::IngestWindowState&>>;
    // value<Type>() does not report a failed conversion: a QVariant that cannot become Type yields
    // a default-made value, such as 0 or an empty string, and that is what the setter receives.
    return {[](ui::ingest::IngestWindowState& state, const QVariant& value) { (state.*Setter)(value.value<Type>()); },
            [](ui::ingest::IngestWindowState& state, const ui::ingest::IngestWindowState& fresh) {
                (state.*Setter)((fresh.*Getter)());
            }};
}

// clang-format off
#define REELWARDEN_FIXTURE_VALUE(name) \
    {#name, value_of<&ui::ingest::IngestWindowState::name, &ui::ingest::IngestWindowState::set_##name>()}
// clang-format on

// Every value of the state that is no list of rows. Most are read-only to QML, so the fixture names
// their setters here; the constructor checks that the list misses none of the state's properties.
const std::map<std::string, Value> values_by_name = {
    REELWARDEN_FIXTURE_VALUE(has_source),
    REELWARDEN_FIXTURE_VALUE(source_kind),
    REELWARDEN_FIXTURE_VALUE(source_name),
    REELWARDEN_FIXTURE_VALUE(source_label),
    REELWARDEN_FIXTURE_VALUE(source_is_volume),
    REELWARDEN_FIXTURE_VALUE(embeds_profiles),
    REELWARDEN_FIXTURE_VALUE(source_is_new),
    REELWARDEN_FIXTURE_VALUE(source_scope),
    REELWARDEN_FIXTURE_VALUE(source_folder),
    REELWARDEN_FIXTURE_VALUE(source_folders),
    REELWARDEN_FIXTURE_VALUE(source_summary),
    REELWARDEN_FIXTURE_VALUE(source_detail),
    REELWARDEN_FIXTURE_VALUE(photo_count),
    REELWARDEN_FIXTURE_VALUE(video_count),
    REELWARDEN_FIXTURE_VALUE(audio_count),
    REELWARDEN_FIXTURE_VALUE(photos_label),
    REELWARDEN_FIXTURE_VALUE(video_label),
    REELWARDEN_FIXTURE_VALUE(audio_label),
    REELWARDEN_FIXTURE_VALUE(photo_files),
    REELWARDEN_FIXTURE_VALUE(video_files),
    REELWARDEN_FIXTURE_VALUE(audio_files),
    REELWARDEN_FIXTURE_VALUE(has_primary),
    REELWARDEN_FIXTURE_VALUE(primary_name),
    REELWARDEN_FIXTURE_VALUE(primary_folder),
    REELWARDEN_FIXTURE_VALUE(primary_is_folder),
    REELWARDEN_FIXTURE_VALUE(primary_is_cloud),
    REELWARDEN_FIXTURE_VALUE(primary_free),
    REELWARDEN_FIXTURE_VALUE(primary_on_volume),
    REELWARDEN_FIXTURE_VALUE(primary_volume),
    REELWARDEN_FIXTURE_VALUE(primary_recent_folders),
    REELWARDEN_FIXTURE_VALUE(has_backup),
    REELWARDEN_FIXTURE_VALUE(backup_name),
    REELWARDEN_FIXTURE_VALUE(backup_folder),
    REELWARDEN_FIXTURE_VALUE(backup_is_folder),
    REELWARDEN_FIXTURE_VALUE(backup_is_cloud),
    REELWARDEN_FIXTURE_VALUE(backup_free),
    REELWARDEN_FIXTURE_VALUE(backup_on_volume),
    REELWARDEN_FIXTURE_VALUE(backup_volume),
    REELWARDEN_FIXTURE_VALUE(backup_warning),
    REELWARDEN_FIXTURE_VALUE(options_saved),
    REELWARDEN_FIXTURE_VALUE(plan_summary),
    REELWARDEN_FIXTURE_VALUE(plan_hint),
    REELWARDEN_FIXTURE_VALUE(template_error),
    REELWARDEN_FIXTURE_VALUE(clock_warning),
    REELWARDEN_FIXTURE_VALUE(clock_title),
    REELWARDEN_FIXTURE_VALUE(clock_detail),
    REELWARDEN_FIXTURE_VALUE(device_warning),
    REELWARDEN_FIXTURE_VALUE(left_on_card),
    REELWARDEN_FIXTURE_VALUE(resolves_to),
    REELWARDEN_FIXTURE_VALUE(capture_dates_title),
    REELWARDEN_FIXTURE_VALUE(capture_dates_note),
    REELWARDEN_FIXTURE_VALUE(busy),
    REELWARDEN_FIXTURE_VALUE(status_text),
    REELWARDEN_FIXTURE_VALUE(jobs_active),
    REELWARDEN_FIXTURE_VALUE(jobs_text),
    REELWARDEN_FIXTURE_VALUE(uploads_failed),
    REELWARDEN_FIXTURE_VALUE(reveal_label),
    REELWARDEN_FIXTURE_VALUE(options_open),
    REELWARDEN_FIXTURE_VALUE(template_open),
    REELWARDEN_FIXTURE_VALUE(health_open),
    REELWARDEN_FIXTURE_VALUE(time_shift_open),
    REELWARDEN_FIXTURE_VALUE(template_kind),
    REELWARDEN_FIXTURE_VALUE(health_name),
    REELWARDEN_FIXTURE_VALUE(health_path),
    REELWARDEN_FIXTURE_VALUE(health_measured),
    REELWARDEN_FIXTURE_VALUE(health_checking),
    REELWARDEN_FIXTURE_VALUE(health_verdict),
    REELWARDEN_FIXTURE_VALUE(speed_test_running),
    REELWARDEN_FIXTURE_VALUE(speed_test_progress),
    REELWARDEN_FIXTURE_VALUE(speed_test_status),
    REELWARDEN_FIXTURE_VALUE(volume_drag_image),
    REELWARDEN_FIXTURE_VALUE(volume_drag_hotspot_x),
    REELWARDEN_FIXTURE_VALUE(volume_drag_hotspot_y),
    REELWARDEN_FIXTURE_VALUE(copy_photos),
    REELWARDEN_FIXTURE_VALUE(copy_video),
    REELWARDEN_FIXTURE_VALUE(copy_audio),
    REELWARDEN_FIXTURE_VALUE(incremental),
    REELWARDEN_FIXTURE_VALUE(verification),
    REELWARDEN_FIXTURE_VALUE(photo_filter),
    REELWARDEN_FIXTURE_VALUE(locked_filter),
    REELWARDEN_FIXTURE_VALUE(apply_template),
    REELWARDEN_FIXTURE_VALUE(open_mode),
    REELWARDEN_FIXTURE_VALUE(open_in_background),
    REELWARDEN_FIXTURE_VALUE(unmount_after),
    REELWARDEN_FIXTURE_VALUE(project_name),
    REELWARDEN_FIXTURE_VALUE(volume_dragging),
    REELWARDEN_FIXTURE_VALUE(pressed_volume),
};

#undef REELWARDEN_FIXTURE_VALUE

// The state's properties the list above leaves out: the lists of rows (set apart) and the template.
const QStringList rows_and_template = {"volumes",     "preview_rows",      "destination_warnings",
                                       "health_rows", "time_shift_groups", "template"};

// Builds the rows by reflection, so a field added to a Row type as a property can be written from
// a test without a change here. Row must be default-constructible and carry a static meta-object.
// A QVariant that holds no list gives no rows.
template <typename Row>
std::vector<Row> rows_from(const QVariant& list) {
    std::vector<Row> rows;
    for (const QVariant& item : list.toList()) {
        const QVariantMap fields = item.toMap();
        Row row;
        for (int i = 0; i < Row::staticMetaObject.propertyCount(); ++i) {
            const QMetaProperty field = Row::staticMetaObject.property(i);
            // A field the map leaves out keeps the value Row's own construction gave it. The loop
            // walks the row's properties and not the map's keys, so a misspelt key is passed over
            // in silence, unlike an unknown name in set().
            if (fields.contains(field.name())) field.writeOnGadget(&row, fields.value(field.name()));
        }
        rows.push_back(row);
    }
    return rows;
}

// A dash marks a part the drag does not carry, which keeps it apart from one that is there but
// empty: no files gives "files=-", an empty list "files=[]", two files "files=[/a,/b]".
QString describe(const ui::ingest::DragData& data) {
    QStringList files;
    for (const auto& file : data.files.value_or(std::vector<std::filesystem::path>{}))
        files << QString::fromStdString(file.string());
    // Both texts go into a single arg() call, so a "%2" inside the dragged text is not taken for a
    // placeholder.
    return QStringLiteral("text=%1 files=%2")
        .arg(data.text ? QString::fromStdString(*data.text) : QStringLiteral("-"),
             data.files ? "[" + files.join(',') + "]" : QStringLiteral("-"));
}

// The overloads let one generic callback print whichever argument type the state declares. Without
// this one a bool would be promoted to int and be recorded as 1 instead of true.
QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(int value) { return QString::number(value); }
QString text(const QString& value) { return value; }

}  // namespace

// The state is kept by reference and must outlive the fixture. Callbacks already set on it for the
// names below are replaced.
IngestStateFixture::IngestStateFixture(ui::ingest::IngestWindowState& state, QObject* parent)
    : QObject(parent), state_(state) {
    const QMetaObject& meta = *state_.metaObject();
    // Starting at propertyOffset() skips what the base classes declare, such as QObject's
    // objectName, so just the state's own properties are checked. A property missing from both
    // lists ends the process through qFatal, before any test can run with a value that reset()
    // would leave behind.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const char* name = meta.property(i).name();
        if (!values_by_name.contains(name) && !rows_and_template.contains(QLatin1String(name)))
            qFatal("IngestStateFixture cannot write the state's value %s: add it to values_by_name", name);
    }
    auto& s = state_;
    // Makes a callback for a call without arguments. It keeps the pointer and not a copy of the
    // text, so the name must be a string literal or live as long as the callback.
    const auto plain = [this](const char* name) { return [this, name] { record(QString::fromLatin1(name) + "()"); }; };
    // Makes a callback for a call with one argument; the inner lambda is generic, and the
    // argument's type picks the text() overload. An int 2 given to choose_folder is recorded as
    // "choose_folder(2)".
    const auto with = [this](const char* name) {
        return [this, name](const auto& argument) { record(QStringLiteral("%1(%2)").arg(name, text(argument))); };
    };
    // The question is logged whatever the answer. accept_drops is read at the time of the call, so
    // a test can change it between two drags.
    s.on_accepts_drop = [this](int role, const ui::ingest::DragData& data) {
        record(QStringLiteral("accepts_drop(%1, %2)").arg(role).arg(describe(data)));
        return accept_drops;
    };
    s.on_drop = [this](int role, const ui::ingest::DragData& data) {
        record(QStringLiteral("drop(%1, %2)").arg(role).arg(describe(data)));
    };
    // The controller's payloads: a volume by its root path, a cloud account by its id.
    s.on_drag_text = [this](const QString& key) {
        // A volume with the key /media/a gives "reelwarden-volume:/media/a". The rows are searched
        // as they stand at the moment of the drag, and a key that matches none gives an empty
        // text.
        for (const ui::ingest::VolumeEntry& row : state_.volumes().rows())
            if (row.key == key)
                return (row.cloud ? QStringLiteral("reelwarden-cloud:") : QStringLiteral("reelwarden-volume:")) + key;
        return QString();
    };
    // As the controller does, the pressed look lasts only until the picture is taken.
    s.on_drag_image = [this](double x, double y, double width, double height, double pointer_x, double pointer_y) {
        // The numbers print in their short form, 12 and not 12.0, which is how an expected string
        // has to be written.
        record(QStringLiteral("drag_image(%1, %2, %3, %4, %5, %6) pressed=%7")
                   .arg(x)
                   .arg(y)
                   .arg(width)
                   .arg(height)
                   .arg(pointer_x)
                   .arg(pointer_y)
                   .arg(state_.pressed_volume()));
        // Must follow the record above: cleared earlier, the pressed volume would always be logged
        // as empty.
        state_.set_pressed_volume(QString());
    };
    s.on_volume_action = [this](const QString& key, const QString& word) {
        record(QStringLiteral("volume_action(%1, %2)").arg(key, word));
    };
    s.on_shift_minutes = [this](int group, const QString& days, const QString& hours, const QString& minutes) {
        // The three fields are logged as the texts the window passed, not parsed as numbers, so an
        // empty field shows as nothing between its commas.
        record(QStringLiteral("shift_minutes(%1, %2, %3, %4)").arg(group).arg(days, hours, minutes));
    };
    s.on_shift_first_file = [this](int group, const QString& text) {
        record(QStringLiteral("shift_first_file(%1, %2)").arg(group).arg(text));
    };
    s.on_choose_folder = with("choose_folder");
    s.on_source_path = with("source_path");
    s.on_primary_path = with("primary_path");
    s.on_source_action = with("source_action");
    s.on_primary_action = with("primary_action");
    s.on_backup_action = with("backup_action");
    s.on_toggle_media_type = with("toggle_media_type");
    s.on_media_types_all = with("media_types_all");
    s.on_close_options = with("close_options");
    s.on_edit_template = with("edit_template");
    s.on_close_template = with("close_template");
    s.on_check_health = with("check_health");
    s.on_use_suggested_shift = with("use_suggested_shift");
    s.on_close_time_shift = with("close_time_shift");
    // The menus write the verification before they ask for a refresh.
    s.on_options_changed = [this] {
        // Logging the value with the call lets a test see the order: a menu that asked for the
        // refresh first would show the old verification here.
        record(QStringLiteral("options_changed() verification=%1").arg(state_.verification()));
    };
    s.on_project_changed = plain("project_changed");
    s.on_open_options = plain("open_options");
    s.on_apply_options = plain("apply_options");
    s.on_revert_options = plain("revert_options");
    s.on_edit_metadata_template = plain("edit_metadata_template");
    s.on_template_default = plain("template_default");
    s.on_speed_test = plain("speed_test");
    s.on_stop_test = plain("stop_test");
    s.on_close_health = plain("close_health");
    s.on_open_time_shift = plain("open_time_shift");
    s.on_clear_shifts = plain("clear_shifts");
    s.on_retry_uploads = plain("retry_uploads");
    s.on_start = plain("start");
    s.on_close = plain("close");
    s.on_close_requested = plain("close_requested");
}

// A QVariantMap is walked in key order, and writing stops at the first name it does not know. With
// busy, nope and photo_count given, busy is written, nope fails and photo_count is never reached,
// so a false result can leave part of the values applied.
bool IngestStateFixture::set(const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string name = it.key().toStdString();
        if (const auto value = values_by_name.find(name); value != values_by_name.end())
            value->second.set(state_, *it);
        else if (name == "volumes")
            state_.volumes().set_rows(rows_from<ui::ingest::VolumeEntry>(*it));
        else if (name == "preview_rows")
            state_.preview_rows().set_rows(rows_from<ui::ingest::PreviewRow>(*it));
        else if (name == "destination_warnings")
            state_.destination_warnings().set_rows(rows_from<ui::ingest::DestinationHint>(*it));
        else if (name == "health_rows")
            state_.health_rows().set_rows(rows_from<ui::ingest::HealthRow>(*it));
        else if (name == "time_shift_groups")
            state_.time_shift_groups().set_rows(rows_from<ui::ingest::TimeShiftGroup>(*it));
        else {
            // qjsEngine() finds an engine only when this object is exposed to one. Called from
            // plain C++ there is none, and the false result is the sole sign of failure.
            if (QJSEngine* engine = qjsEngine(this))
                engine->throwError(QStringLiteral("no such state value: ") + it.key());
            return false;
        }
    }
    return true;
}

// Writes through the same setters as set(), so the window sees ordinary changes. The callbacks
// stay in place.
void IngestStateFixture::reset() {
    const ui::ingest::IngestWindowState fresh(nullptr);
    for (const auto& [name, value] : values_by_name) value.reset(state_, fresh);
    state_.volumes().set_rows({});
    state_.preview_rows().set_rows({});
    state_.destination_warnings().set_rows({});
    state_.health_rows().set_rows({});
    state_.time_shift_groups().set_rows({});
    accept_drops = true;
    // Comes last, so that a call logged while the values are being written back is dropped as
    // well.
    clear_calls();
}

// Signals even when the list was already empty.
void IngestStateFixture::clear_calls() {
    calls_.clear();
    Q_EMIT calls_changed();
}

// Signals after every entry, so a QML binding or a waiting test sees each call as it arrives, in
// the order the window made them.
void IngestStateFixture::record(const QString& call) {
    calls_ << call;
    Q_EMIT calls_changed();
}

}  // namespace reelwarden::testing
