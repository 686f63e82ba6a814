/*
 * Works out the texts and flags that the Preferences window derives from its stored values, and
 * moves template edits between the edited row and the row list. The getters keep no result: each
 * call computes afresh from the current values. QML learns that a result may differ through
 * connect_derived(), which the constructor runs once and which ties every derived signal to the
 * signals of its inputs. A getter that starts to read another value therefore needs that value's
 * signal added there, or bindings go stale.
 */
#include "ui/preferences/preferences_window_state.h"

#include <cmath>
#include <initializer_list>

#include "desktop/qt_text.h"
#include "platform/credentials.h"
#include "preferences_window/cloud_accounts.h"
#include "preferences_window/number_fields.h"
#include "settings/cloud_account.h"
#include "template_editor/template_rows.h"
#include "ui/window_globals.h"

namespace reelwarden::ui::preferences {
namespace {

using Signal = void (PreferencesWindowState::*)();

// An index outside the list, such as -1 or one past a shortened list, gives an empty text instead
// of an invalid access.
QString text_at(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? list[index] : QString();
}

}  // namespace

QString default_credential_store_name() { return desktop::qt_text(platform::credential_store_name); }

QStringList default_provider_names() {
    QStringList names;
    // The names keep the order of cloud_providers, so a provider's place there is also its index
    // in this list.
    for (const settings::CloudProvider provider : settings::cloud_providers) {
        const std::string_view name = settings::display_name(provider);
        names.append(desktop::qt_text(name));
    }
    return names;
}

PreferencesWindowState::PreferencesWindowState(QObject* parent)
    : QObject(parent), template_rows_(this), account_rows_(this), text_tokens_(this) {
    // account_rows_ is already constructed here, which connect_derived() needs to attach to its
    // signals.
    connect_derived();
}

PreferencesWindowState* PreferencesWindowState::create(QQmlEngine* qml, QJSEngine*) {
    return &window_global<PreferencesWindowState>(*qml);
}

void PreferencesWindowState::set_account_editor_open(bool open) {
    // Clears the secret before the flag is stored, so it is gone by the time the editor reads as
    // closed; this happens even if it was closed already.
    if (!open) set_account_secret({});
    store(this, account_editor_open_, open, &PreferencesWindowState::account_editor_open_changed);
}

// The position in this list is the page number held in selected_page_; page_titles() and
// page_icons() must keep the same order and length.
QStringList PreferencesWindowState::page_names() {
    return {QStringLiteral("General"),       QStringLiteral("Templates"),     QStringLiteral("Transfers"),
            QStringLiteral("Cloud"),         QStringLiteral("Metadata"),      QStringLiteral("Contact sheet"),
            QStringLiteral("Files & cache"), QStringLiteral("Color Profiles")};
}

QStringList PreferencesWindowState::page_titles() {
    QStringList titles = page_names();
    // Index 6 is Files & cache, whose heading spells out the ampersand; a page inserted before it
    // means moving this index.
    titles[6] = QStringLiteral("Files and cache");
    return titles;
}

QStringList PreferencesWindowState::page_icons() {
    return {QStringLiteral("prefs-general"), QStringLiteral("prefs-templates"), QStringLiteral("prefs-transfers"),
            QStringLiteral("prefs-cloud"),   QStringLiteral("prefs-metadata"),  QStringLiteral("prefs-contact-sheet"),
            QStringLiteral("prefs-files"),   QStringLiteral("prefs-color")};
}

QString PreferencesWindowState::page_title() const { return text_at(page_titles(), selected_page_); }

// The ASC MHL format counts only while logs are included; a verification other than Transfer needs
// checksums whatever the logs.
bool PreferencesWindowState::checksums_required() const {
    return preferences_window::verification_at(verification_) != settings::Verification::Transfer ||
           (include_logs_ && preferences_window::log_format_at(log_format_) == settings::LogFormat::AscMhl);
}

int PreferencesWindowState::text_line_count() const { return cell_lines_choice_ + 1; }

// Nothing in this class adjusts the stored index when rows go, so it is tested against the current
// count; the two getters below rely on this before they index the rows.
bool PreferencesWindowState::has_selection() const {
    return selected_account_ >= 0 && selected_account_ < account_rows_.count();
}

bool PreferencesWindowState::selected_connected() const {
    return has_selection() && account_rows_.rows()[static_cast<std::size_t>(selected_account_)].connected;
}

// A running check is recognised by the row's status text alone, so the row must carry
// connecting_status word for word.
bool PreferencesWindowState::selected_checking() const {
    return has_selection() && account_rows_.rows()[static_cast<std::size_t>(selected_account_)].status ==
                                  desktop::qt_text(preferences_window::connecting_status);
}

QString PreferencesWindowState::key_store_sentence() const {
    return QStringLiteral("Keys are stored in the ") + credential_store_name_ +
           QStringLiteral(", never in settings.json.");
}

void PreferencesWindowState::address_edited(const QString& text) {
    set_account_endpoint(desktop::qt_text(preferences_window::address_as_typed(desktop::utf8_text(text))));
}

// A new account needs a typed secret; an existing one may leave it empty. Label and path are
// optional.
bool PreferencesWindowState::account_save_enabled() const {
    return !account_endpoint_.isEmpty() && !account_bucket_.isEmpty() && !account_key_id_.isEmpty() &&
           (!account_secret_.isEmpty() || editing_existing_account_);
}

bool PreferencesWindowState::has_account_error() const { return !account_error_.isEmpty(); }

QString PreferencesWindowState::account_title() const { return text_at(provider_names_, selected_provider_); }

QString PreferencesWindowState::account_subtitle() const {
    if (editing_existing_account_)
        return QStringLiteral("Change the account; leave the ") + secret_noun_ + QStringLiteral(" empty to keep it.");
    return QStringLiteral("Connect to ") + account_title() + QStringLiteral(" by entering your credentials.");
}

QString PreferencesWindowState::account_secret_placeholder() const {
    return editing_existing_account_ ? QStringLiteral("Unchanged") : secret_field_label_;
}

QString PreferencesWindowState::account_footer_note() const {
    return QStringLiteral("The ") + secret_noun_ + QStringLiteral(" is stored in the ") + credential_store_name_ +
           QStringLiteral(". Connect checks the account when you need it.");
}

QString PreferencesWindowState::memory_text() const {
    // Works in floating point and rounds at the end: 15 percent of 1023 MB is 153.45, shown as
    // 15%, 153 MB.
    const double megabytes = static_cast<double>(memory_percent_) * physical_memory_mb_ / 100.0;
    return QStringLiteral("%1%, %2 MB").arg(memory_percent_).arg(static_cast<qint64>(std::llround(megabytes)));
}

QString PreferencesWindowState::checksum_note() const {
    return checksums_required() ? QStringLiteral("Read from the source files; the verification or ASC MHL needs them.")
                                : QStringLiteral("Read from the source files; stored in transfer logs and MHLs.");
}

QString PreferencesWindowState::paper_trail_note() const {
    return (preferences_window::log_format_at(log_format_) == settings::LogFormat::AscMhl
                ? QStringLiteral("In an ascmhl folder in the destination. ")
                : QStringLiteral("In a Transfer logs folder in the destination. ")) +
           QStringLiteral("Transfer logs are always saved on this computer as well.");
}

QString PreferencesWindowState::template_kind_title() const {
    // Kinds are 0, 1 and 2; any other number falls through to Audio as well.
    if (template_kind_ == 0) return QStringLiteral("Photos");
    if (template_kind_ == 1) return QStringLiteral("Video");
    return QStringLiteral("Audio");
}

QString PreferencesWindowState::template_kind_description() const {
    if (template_kind_ == 0) return QStringLiteral("RAW, JPEG and sidecar files.");
    if (template_kind_ == 1) return QStringLiteral("Clips with their chapters and sidecar files.");
    return QStringLiteral("Recordings with their takes and tracks.");
}

void PreferencesWindowState::keep_edited_template() { template_rows_.set_row(template_kind_, edited_template_); }

void PreferencesWindowState::choose_template_kind(int kind) {
    // Must come before the kind changes, because the edit is written to the row of the current
    // kind: going from 0 to 1 saves into row 0, then loads row 1.
    keep_edited_template();
    set_template_kind(kind);
    // Read after the save, so choosing the current kind again picks up the edit just kept.
    const auto& rows = template_rows_.rows();
    set_edited_template(kind >= 0 && kind < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(kind)]
                                                                          : templates::TemplateRowValue());
}

QString PreferencesWindowState::media_tab_line(int folder_choice, const QString& folder) {
    // A choice with no value is treated like false.
    return template_editor::folder_choices.at(folder_choice).value_or(false) ? folder
                                                                             : QStringLiteral("(destination folder)");
}

void PreferencesWindowState::connect_derived() {
    using S = PreferencesWindowState;
    // Links signal to signal: each input's emission is passed on as the derived one, without a
    // test whether the result really changed.
    const auto follow = [this](Signal derived, std::initializer_list<Signal> inputs) {
        for (const Signal input : inputs) connect(this, input, this, derived);
    };
    follow(&S::page_title_changed, {&S::selected_page_changed});
    follow(&S::checksums_required_changed,
           {&S::verification_changed, &S::include_logs_changed, &S::log_format_changed});
    follow(&S::text_line_count_changed, {&S::cell_lines_choice_changed});
    follow(&S::has_selection_changed, {&S::selected_account_changed});
    follow(&S::selected_connected_changed, {&S::selected_account_changed});
    follow(&S::selected_checking_changed, {&S::selected_account_changed});
    follow(&S::key_store_sentence_changed, {&S::credential_store_name_changed});
    follow(&S::account_save_enabled_changed,
           {&S::account_endpoint_changed, &S::account_bucket_changed, &S::account_key_id_changed,
            &S::account_secret_changed, &S::editing_existing_account_changed});
    follow(&S::has_account_error_changed, {&S::account_error_changed});
    follow(&S::account_title_changed, {&S::provider_names_changed, &S::selected_provider_changed});
    follow(&S::account_subtitle_changed, {&S::editing_existing_account_changed, &S::secret_noun_changed,
                                          &S::provider_names_changed, &S::selected_provider_changed});
    follow(&S::account_secret_placeholder_changed,
           {&S::editing_existing_account_changed, &S::secret_field_label_changed});
    follow(&S::account_footer_note_changed, {&S::secret_noun_changed, &S::credential_store_name_changed});
    follow(&S::memory_text_changed, {&S::memory_percent_changed, &S::physical_memory_mb_changed});
    // Chained through another derived signal: a verification change emits
    // checksums_required_changed, which in turn emits this one.
    follow(&S::checksum_note_changed, {&S::checksums_required_changed});
    follow(&S::paper_trail_note_changed, {&S::log_format_changed});
    follow(&S::template_kind_title_changed, {&S::template_kind_changed});
    follow(&S::template_kind_description_changed, {&S::template_kind_changed});
    // The account list's rows decide the selection's validity too.
    for (const Signal derived :
         {&S::has_selection_changed, &S::selected_connected_changed, &S::selected_checking_changed}) {
        connect(&account_rows_, &RowListModelBase::count_changed, this, derived);
        // A row updated in place, such as a status moving on from connecting, leaves the count and
        // the selected index alone, so only dataChanged reports it.
        connect(&account_rows_, &QAbstractItemModel::dataChanged, this, derived);
    }
}

}  // namespace reelwarden::ui::preferences
