// The Primary and Backup roles (a folder or a connected cloud account), their cards and menus.
#include <fmt/format.h>

#include "base/format_bytes.h"
#include "base/path_text.h"
#include "base/text.h"
#include "cloud/cloud_transfer_log.h"
#include "desktop/qt_text.h"
#include "plan/free_space.h"
#include "ui/ingest/ingest_handlers.h"
#include "ui/ingest/ingest_ui.h"

namespace reelwarden::ui::ingest {

// The menus report only a word, so each handler adds the slot of its card. Recent folders are
// offered for the Primary alone and need none.
void IngestDestinations::install_handlers(IngestWindowState& w, const std::weak_ptr<IngestUi>& self) {
    w.on_primary_path = weakly(self, &IngestUi::destinations, &IngestDestinations::choose_recent_primary);
    w.on_primary_action = weakly(
        self, [](IngestUi& ui, const QString& word) { ui.destinations().destination_action(Slot::Primary, word); });
    w.on_backup_action = weakly(
        self, [](IngestUi& ui, const QString& word) { ui.destinations().destination_action(Slot::Backup, word); });
}

std::optional<std::filesystem::path> IngestDestinations::destination_folder(Slot which) const {
    if (which == Slot::Primary) return cloud_primary_ ? std::nullopt : primary_;
    return cloud_backup_ ? std::nullopt : backup_;
}

// Asks for the folder first because set_cloud_role leaves the recorded device in place: without
// that check a cloud role would report the device of the folder it replaced.
std::optional<std::uint64_t> IngestDestinations::destination_device(Slot which) const {
    if (!destination_folder(which)) return std::nullopt;
    return which == Slot::Primary ? primary_device_ : backup_device_;
}

// The first test matters: two devices that are both still unknown compare equal as empty
// optionals, and would otherwise count as one drive.
bool IngestDestinations::on_one_drive() const {
    const auto primary_device = destination_device(Slot::Primary);
    return primary_device && primary_device == destination_device(Slot::Backup);
}

void IngestDestinations::set_primary_destination(std::optional<std::filesystem::path> folder) {
    set_destination_folder(Slot::Primary, std::move(folder));
}
void IngestDestinations::set_backup_destination(std::optional<std::filesystem::path> folder) {
    set_destination_folder(Slot::Backup, std::move(folder));
}

// Setting or clearing a folder also drops the role's cloud account, so a role is never both. The
// members change before the probe and the measure start, because both look the role up again
// through destination_folder.
void IngestDestinations::set_destination_folder(Slot which, std::optional<std::filesystem::path> folder) {
    IngestWindowState& w = ui_.window();
    const bool primary = which == Slot::Primary;
    (primary ? primary_ : backup_) = folder;
    // Its device is read by its first free-space measure, off this thread: the drive may not answer.
    (primary ? primary_device_ : backup_device_).reset();
    (primary ? cloud_primary_ : cloud_backup_).reset();
    if (primary) {
        w.set_primary_is_cloud(false);
        w.set_has_primary(folder.has_value());
    } else {
        w.set_backup_is_cloud(false);
        w.set_has_backup(folder.has_value());
    }
    // Without a folder this empties the role's health slot; with one it starts a probe, unless
    // that same folder already has a finished one.
    drive_health_.start_drive_probe(which, false);
    if (folder) {
        if (primary) {
            // The card's folder text has to be in place before start_free_space, which may call
            // show_free_space at once for a drive that does not answer, and that drops a figure
            // for any folder but the one on the card. The old figure is blanked so that it does
            // not stand beside the new folder.
            w.set_primary_folder(desktop::qt_escaped_path(*folder));
            w.set_primary_free({});
        } else {
            w.set_backup_folder(desktop::qt_escaped_path(*folder));
            w.set_backup_free({});
        }
        start_free_space(which, *folder);
    }
    volume_list_.update_volume_rows();
    ui_.refresh();
}

// Works out each folder card's title from the volume it lies on. With a volume rooted at /media/A,
// the folder /media/A takes the volume's name and /media/A/Shoots reads "Shoots". A folder on no
// known volume gets its own name and an empty volume label; a role without a folder gets an empty
// title. The result compares names only, so a change of just the volume label returns false.
bool IngestDestinations::show_destination_volumes() {
    IngestWindowState& w = ui_.window();
    const QString primary_before = w.primary_name(), backup_before = w.backup_name();
    for (const Slot which : {Slot::Primary, Slot::Backup}) {
        const bool primary = which == Slot::Primary;
        const std::optional<std::filesystem::path>& folder = primary ? primary_ : backup_;
        // A cloud account keeps its own card.
        if ((primary ? cloud_primary_ : cloud_backup_).has_value()) continue;
        const auto volume = folder ? volume_list_.volume_for_path(*folder) : std::nullopt;
        const bool is_root = volume && base::paths_equal(volume->root, *folder);
        const QString label = volume ? desktop::qt_text(volume_name(*volume)) : QString();
        const QString title = !folder   ? QString()
                              : is_root ? label
                                        : desktop::qt_text(base::escaped_file_name_or_path(*folder));
        if (primary) {
            w.set_primary_is_folder(!is_root);
            w.set_primary_name(title);
            w.set_primary_on_volume(volume.has_value());
            w.set_primary_volume(label);
        } else {
            w.set_backup_is_folder(!is_root);
            w.set_backup_name(title);
            w.set_backup_on_volume(volume.has_value());
            w.set_backup_volume(label);
        }
    }
    update_recent_primaries();
    return w.primary_name() != primary_before || w.backup_name() != backup_before;
}

void IngestDestinations::refresh_free_space() {
    for (const Slot which : {Slot::Primary, Slot::Backup})
        if (const auto folder = destination_folder(which)) start_free_space(which, *folder);
}

// When both devices are known they alone decide, so /d/a and /d/b on device 7 share one measure.
// While either is unknown, as right after a folder is chosen, only the same folder matches. The
// pointer looks into measuring_ and must not be kept across a push or an erase.
IngestDestinations::Measuring* IngestDestinations::measure_under_way(Slot which, const std::filesystem::path& folder) {
    const std::optional<std::uint64_t> chosen = which == Slot::Primary ? primary_device_ : backup_device_;
    const auto same_drive = [&](const Measuring& m) {
        return chosen && m.device ? *chosen == *m.device : base::paths_equal(m.folder, folder);
    };
    const auto found = std::ranges::find_if(measuring_, same_drive);
    return found != measuring_.end() ? &*found : nullptr;
}

// Uses the steady clock, so setting the system time neither hastens nor delays the limit. A
// measure exactly 10 seconds old already counts as unanswered.
bool IngestDestinations::unanswered_for(const Measuring& measure) {
    return std::chrono::steady_clock::now() - measure.since >= unanswered;
}

// Looks only at the recorded measures and the clock to find a silent drive, so the check does not
// wait for that drive. The Primary is asked first, and its message is the one returned when both
// roles are stuck.
std::optional<std::string> IngestDestinations::unanswered_refusal() {
    for (const Slot which : {Slot::Primary, Slot::Backup})
        if (const auto folder = destination_folder(which))
            if (const Measuring* measure = measure_under_way(which, *folder); measure && unanswered_for(*measure))
                return plan::unreachable_message(*folder, which == Slot::Backup);
    return std::nullopt;
}

// Starts a measure unless one is under way on that drive; then the role is only marked as waiting
// and on_free_space starts it again. With both roles known to be on device 7 and the Primary's
// measure running, a call for the Backup just sets its flag, and its measure starts when the
// Primary's ends.
void IngestDestinations::start_free_space(Slot which, const std::filesystem::path& folder) {
    const std::optional<std::uint64_t> chosen = which == Slot::Primary ? primary_device_ : backup_device_;
    if (Measuring* under_way = measure_under_way(which, folder)) {
        under_way->waiting[destination_place(which)] = true;
        // A drive that does not answer has no room to offer; its thread is left to it, and no other joins it.
        if (unanswered_for(*under_way)) {
            // No timer runs here: the card turns to "Not available" at the first request made 10
            // seconds or more after the measure began.
            show_free_space(which, folder, {});
            jobs_.on_destination_unanswered();
        }
        return;
    }
    // The answer finds its entry by this number, not by position or pointer, since other entries
    // may be added or erased before it arrives.
    const std::uint64_t id = ++next_measure_;
    measuring_.push_back({.id = id, .device = chosen, .folder = folder, .since = std::chrono::steady_clock::now()});
    bg::spawn(
        ui_.shared_from_this(),
        [folder, chosen] {
            // An already recorded device is kept rather than read again, so that the mount check
            // below compares the folder with the drive it was chosen on.
            FreeSpace found{.device = chosen ? chosen : plan::destination_device(folder)};
            // The empty mount folder of a drive that is gone would show the free space of the disk below.
            if (!plan::unmounted_destination_message(folder, found.device))
                found.free = plan::free_space_for_path(folder);
            return found;
        },
        [which, folder, id](IngestUi& ui, bg::Outcome<FreeSpace> result) {
            ui.destinations().on_free_space(which, folder, id, std::move(result));
        });
}

// Ends a measure. Its entry is erased before any role is measured again; otherwise
// start_free_space would find it still listed and only mark the role as waiting, with no answer
// left to come. A failed measure changes neither the figure nor the device, but waiting roles
// still get their turn.
void IngestDestinations::on_free_space(Slot which, const std::filesystem::path& folder, std::uint64_t measure,
                                       bg::Outcome<FreeSpace> result) {
    // Copied out because erasing destroys the entry. Each waiting role is measured with the folder
    // it has now, except the measured role when its current folder is the one just answered.
    std::array<bool, 2> waiting{};
    if (const auto done = std::ranges::find(measuring_, measure, &Measuring::id); done != measuring_.end()) {
        waiting = done->waiting;
        measuring_.erase(done);
    }
    if (result) {
        // A folder that did not exist when it was chosen is known by the device it is first found on.
        std::optional<std::uint64_t>& device = which == Slot::Primary ? primary_device_ : backup_device_;
        // The role may have been given another folder while the measure ran, and that folder must
        // not inherit this device.
        if (!device && destination_folder(which) && base::paths_equal(*destination_folder(which), folder))
            device = result->device;
        show_free_space(which, folder, result->free);
    }
    // The other role on this drive, or a role given another folder on it meanwhile, is measured now.
    for (const Slot other : {Slot::Primary, Slot::Backup})
        if (const auto current = destination_folder(other);
            current && waiting[destination_place(other)] &&
            !(other == which && result && base::paths_equal(*current, folder)))
            start_free_space(other, *current);
}

void IngestDestinations::show_free_space(Slot which, const std::filesystem::path& folder,
                                         std::optional<std::uint64_t> free) {
    IngestWindowState& w = ui_.window();
    // Only while the card still shows that folder.
    if ((which == Slot::Primary ? w.primary_folder() : w.backup_folder()) != desktop::qt_escaped_path(folder)) return;
    const QString line = free ? desktop::qt_text(fmt::format("{} free", base::format_bytes(*free)))
                              : QStringLiteral("Not available");
    which == Slot::Primary ? w.set_primary_free(line) : w.set_backup_free(line);
    // Stored even when free is empty, since "measured, no figure" differs from "not measured yet":
    // health_state takes over the first and keeps the probe's own figure for the second. It comes
    // before health_texts, which reads it back through measured_free.
    measured_free_[destination_place(which)] = MeasuredFree{.folder = folder, .free = free};
    ui_.update_destination_warnings();
    drive_health_.health_texts();
}

// Choosing another folder does not clear the stored measure, so comparing folders keeps the old
// folder's room from passing for the new one's. The next show_free_space for the role overwrites
// what the pointer shows.
const IngestDestinations::MeasuredFree* IngestDestinations::measured_free(Slot which) const {
    const auto& measured = measured_free_[destination_place(which)];
    const auto folder = destination_folder(which);
    if (!measured || !folder || !base::paths_equal(measured->folder, *folder)) return nullptr;
    return &*measured;
}

void IngestDestinations::set_cloud_primary(std::optional<std::string> id) {
    set_cloud_role(Slot::Primary, std::move(id));
}
void IngestDestinations::set_cloud_backup(std::optional<std::string> id) {
    set_cloud_role(Slot::Backup, std::move(id));
}

// Gives a role to a cloud account, provided the account is connected and does not already hold the
// other role. A refused duplicate leaves both roles as they were and only sets the status text.
void IngestDestinations::set_cloud_role(Slot which, std::optional<std::string> id) {
    IngestWindowState& w = ui_.window();
    const bool primary = which == Slot::Primary;
    const std::optional<std::string>& other = primary ? cloud_backup_ : cloud_primary_;
    if (id && other && *id == *other) {
        w.set_status_text(primary ? QStringLiteral("That account is already the Backup.")
                                  : QStringLiteral("That account is already Primary."));
        return;
    }
    std::optional<settings::CloudAccount> account;
    if (id)
        for (const settings::CloudAccount& candidate : ui_.settings().cloud.accounts)
            if (candidate.id == *id && candidate.connected) {
                account = candidate;
                break;
            }
    // Reached with no id, an unknown id or an account that is not connected. Only a role now held
    // by an account is cleared; one that holds a folder keeps it.
    if (!account) {
        if (primary && cloud_primary_) set_primary_destination(std::nullopt);
        if (!primary && std::exchange(cloud_backup_, std::nullopt)) set_backup_destination(std::nullopt);
        return;
    }
    const QString title = desktop::qt_text(cloud::cloud_account_display_name(*account));
    // A bucket "footage" with the path "cards" reads "footage / cards"; without a path it reads
    // "footage".
    const QString location = desktop::qt_text(
        account->path.empty() ? account->bucket : fmt::format("{} / {}", account->bucket, account->path));
    const QString size = desktop::qt_text(fmt::format("{} \u00b7 cloud", settings::display_name(account->provider)));
    if (primary) {
        primary_.reset();
        cloud_primary_ = account->id;
        // The role no longer has a folder at this point, so this call empties the Primary's health
        // slot instead of starting a probe.
        drive_health_.start_drive_probe(Slot::Primary, false);
        w.set_has_primary(true);
        w.set_primary_is_cloud(true);
        w.set_primary_is_folder(false);
        w.set_primary_name(title);
        w.set_primary_free(size);
        w.set_primary_folder(location);
    } else {
        backup_.reset();
        cloud_backup_ = account->id;
        drive_health_.forget_probe(Slot::Backup);
        w.set_has_backup(true);
        w.set_backup_is_cloud(true);
        w.set_backup_is_folder(false);
        w.set_backup_on_volume(false);
        w.set_backup_name(title);
        w.set_backup_free(size);
        w.set_backup_folder(location);
    }
    volume_list_.update_volume_rows();
    ui_.refresh();
}

// Sets each cloud role to the id it already has. That renews the card's texts from the settings,
// or clears the role if its account has been removed or disconnected.
void IngestDestinations::revalidate_destinations() {
    if (cloud_primary_) set_cloud_primary(std::optional(*cloud_primary_));
    if (cloud_backup_) set_cloud_backup(std::optional(*cloud_backup_));
    volume_list_.update_volume_rows();
    jobs_.update_status_line();
}

// A cloud Primary or none at all gets an empty list, which also takes the previous folder's rows
// off the menu.
void IngestDestinations::update_recent_primaries() {
    QStringList recents;
    if (primary_ && !cloud_primary_)
        for (const auto& path : recent_destination_rows(*primary_)) recents.push_back(desktop::qt_escaped_path(path));
    ui_.window().set_primary_recent_folders(recents);
}

// Remembered folders on the same volume as the given path, in stored order and five at most. For
// /media/A/x on volume /media/A, /media/A/y is listed and /media/B/z on another volume is not. If
// the path lies on no known volume, the entries that also lie on none are listed. The path itself
// is not left out.
std::vector<std::filesystem::path> IngestDestinations::recent_destination_rows(
    const std::filesystem::path& path) const {
    std::vector<std::filesystem::path> rows;
    if (!ui_.settings().preferences.remember_dests) return rows;
    const auto volume = volume_list_.volume_for_path(path);
    for (const settings::StoredPath& stored : ui_.settings().ingest.recent_dests) {
        const std::filesystem::path entry = stored;
        const auto own = volume_list_.volume_for_path(entry);
        if ((own && volume && base::paths_equal(own->root, volume->root)) || (!own && !volume)) rows.push_back(entry);
        if (rows.size() == 5) break;
    }
    return rows;
}

// Runs the menu word sent by a card; an unknown word does nothing. Eject and reveal need a folder
// and do nothing for a cloud role, while remove clears either kind, because set_destination_folder
// drops the account as well.
void IngestDestinations::destination_action(Slot which, const QString& word) {
    const auto folder = destination_folder(which);
    if (word == "eject") {
        if (folder)
            if (const auto volume = volume_list_.volume_for_path(*folder)) volume_list_.eject_volume(*volume);
    } else if (word == "browse") {
        drops_.choose_folder_dialog(which);
    } else if (word == "remove") {
        which == Slot::Primary ? set_primary_destination(std::nullopt) : set_backup_destination(std::nullopt);
    } else if (word == "reveal") {
        if (folder) reveal(*folder);
    } else if (word == "clear-recents" && which == Slot::Primary) {
        clear_recents();
    }
}

// Forgets only the rows the menu lists. With seven remembered folders on the Primary's volume,
// five go and the other two then appear; folders on other volumes stay.
void IngestDestinations::clear_recents() {
    if (!primary_) return;
    // Taken before the erase, since the rows are drawn from the very list being shortened.
    const auto rows = recent_destination_rows(*primary_);
    std::erase_if(ui_.settings().ingest.recent_dests, [&](const settings::StoredPath& entry) {
        return std::ranges::any_of(rows, [&](const auto& row) { return base::paths_equal(entry, row); });
    });
    options_.save_settings();
    update_recent_primaries();
}

// The window names a recent folder by its text, in which bytes that are not UTF-8 are escaped: the folder is
// the listed one shown so, not a path made of the text. It is refused where it is chosen, as a folder from
// the Primary's dialog is, and Start never meets it.
void IngestDestinations::choose_recent_primary(const QString& folder) {
    std::optional<std::filesystem::path> chosen;
    if (primary_)
        for (const auto& path : recent_destination_rows(*primary_))
            if (desktop::qt_escaped_path(path) == folder) {
                chosen = path;
                break;
            }
    // No listed row shows this text, as when the Primary has no folder, so the path is made from
    // the text after all.
    if (!chosen) chosen = desktop::path_of_text(folder);
    drops_.folder_listed(Slot::Primary, *chosen);
}

}  // namespace reelwarden::ui::ingest
