#pragma once
// The Ingest window's Primary and Backup roles, each a folder or a connected cloud account: their cards,
// their menus, free space and the remembered primaries.
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/bg.h"
#include "ui/ingest/slot_enum.h"

namespace reelwarden::ui::ingest {

class IngestDriveHealth;
class IngestDrops;
class IngestJobs;
class IngestOptions;
class IngestUi;
class IngestVolumeList;
class IngestWindowState;

class IngestDestinations {
public:
    IngestDestinations(IngestUi& ui, IngestVolumeList& volume_list, IngestDrops& drops, IngestOptions& options,
                       IngestDriveHealth& drive_health, IngestJobs& jobs)
        : ui_(ui),
          volume_list_(volume_list),
          drops_(drops),
          options_(options),
          drive_health_(drive_health),
          jobs_(jobs) {}
    void install_handlers(IngestWindowState& window, const std::weak_ptr<IngestUi>& self);

    void set_primary_destination(std::optional<std::filesystem::path> folder);
    void set_backup_destination(std::optional<std::filesystem::path> folder);
    void set_cloud_primary(std::optional<std::string> id);
    void set_cloud_backup(std::optional<std::string> id);
    const std::optional<std::filesystem::path>& primary() const { return primary_; }
    const std::optional<std::filesystem::path>& backup() const { return backup_; }
    const std::optional<std::string>& cloud_primary() const { return cloud_primary_; }
    const std::optional<std::string>& cloud_backup() const { return cloud_backup_; }
    // The folder of a destination slot; none for a cloud account.
    std::optional<std::filesystem::path> destination_folder(Slot which) const;
    // The device a role's folder was on when it was chosen, when known; none for a cloud account. A drive
    // unmounted since leaves its empty mount folder on another device.
    std::optional<std::uint64_t> destination_device(Slot which) const;
    // Both roles are folders on one device, whose room then holds both copies.
    bool on_one_drive() const;
    // Measures the free space of the folder destinations again: the drive may have filled, grown or gone.
    void refresh_free_space();
    void revalidate_destinations();
    // A destination at a volume's root reads as the volume, with a drive glyph, else as its folder;
    // either way its volume can be ejected from its menu. True: a card's name changed.
    bool show_destination_volumes();
    void update_recent_primaries();
    std::vector<std::filesystem::path> recent_destination_rows(const std::filesystem::path& path) const;
    // What the free-space task found: the folder's device (for a folder that had none recorded) and the
    // free space, none where its drive is not mounted or cannot be measured.
    struct FreeSpace {
        std::optional<std::uint64_t> device;
        std::optional<std::uint64_t> free;
    };
    void on_free_space(Slot which, const std::filesystem::path& folder, std::uint64_t measure,
                       bg::Outcome<FreeSpace> result);
    // Why Start must refuse now: a folder role's drive has left its measure unanswered, so its card reads "Not
    // available" and any look at it would wait as long; nothing otherwise.
    std::optional<std::string> unanswered_refusal();
    // How long a measure may go unanswered before its drive reads as not available.
    static constexpr std::chrono::seconds unanswered{10};
    // The free space its card shows for the role's current folder, last measured: the one measure of the
    // drive's room that its warnings and its health popup read too, taken again as the cards are refreshed
    // and at Start. None before the first measure of that folder.
    struct MeasuredFree {
        std::filesystem::path folder;
        std::optional<std::uint64_t> free;  // none: the drive is not mounted, or cannot be measured
    };
    const MeasuredFree* measured_free(Slot which) const;

    // A destination card's menu and the Primary card's recent folders.
    void destination_action(Slot which, const QString& word);
    void choose_recent_primary(const QString& folder);

private:
    void set_destination_folder(Slot which, std::optional<std::filesystem::path> folder);
    void set_cloud_role(Slot which, std::optional<std::string> id);
    void start_free_space(Slot which, const std::filesystem::path& folder);
    void clear_recents();

    std::array<std::optional<MeasuredFree>, 2> measured_free_;  // the Primary's, the Backup's
    // A free-space measure under way: one per drive at a time, for a drive that stops answering keeps its
    // thread for good. The roles that asked again meanwhile are measured once it answers.
    struct Measuring {
        std::uint64_t id = 0;
        std::optional<std::uint64_t> device;
        std::filesystem::path folder;
        std::chrono::steady_clock::time_point since;
        std::array<bool, 2> waiting{};
    };
    std::vector<Measuring> measuring_;
    // The measure under way on the drive of the role's folder, or null.
    Measuring* measure_under_way(Slot which, const std::filesystem::path& folder);
    static bool unanswered_for(const Measuring& measure);
    std::uint64_t next_measure_ = 0;
    void show_free_space(Slot which, const std::filesystem::path& folder, std::optional<std::uint64_t> free);

    IngestUi& ui_;
    // The parts it calls.
    IngestVolumeList& volume_list_;    // the volumes the destinations lie on
    IngestDrops& drops_;               // the folder dialogs of the cards' menus
    IngestOptions& options_;           // the settings saved with a change
    IngestDriveHealth& drive_health_;  // the probes of the destinations' drives
    IngestJobs& jobs_;                 // the jobs line
    std::optional<std::filesystem::path> primary_;
    std::optional<std::filesystem::path> backup_;
    std::optional<std::uint64_t> primary_device_;
    std::optional<std::uint64_t> backup_device_;
    std::optional<std::string> cloud_primary_;
    std::optional<std::string> cloud_backup_;
};

}  // namespace reelwarden::ui::ingest
