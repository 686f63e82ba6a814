/*
 * Sorts the run's file outcomes into sidecar maps, one per destination, and has ExifTool write
 * them. Copied and moved files fill the first set of maps; files already there fill the second,
 * which leaves out what the first holds. Both sets are complete before the first write. Since a
 * map is keyed by path, files that share a sidecar cause one round of writes, and warnings and
 * written sidecars gather in the run's summary.
 */
#include "transfer/metadata_stage.h"

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "exiftool/exiftool.h"
#include "platform/file_info.h"
#include "xmp/metadata_template.h"

namespace reelwarden::transfer {
namespace {

std::optional<platform::LocalDateTime> shifted_time(const TransferRun& run, const plan::PlannedFile& entry) {
    const auto found = run.plan.shifted_times.find(entry.source->path);
    // No entry means the file's capture time is not shifted, which is no failure.
    if (found == run.plan.shifted_times.end()) return std::nullopt;
    return found->second;
}

void add_sidecar(SidecarDates& sidecars, const std::filesystem::path& sidecar,
                 const std::optional<platform::LocalDateTime>& shifted) {
    // An entry already there keeps its time and only an empty one is filled: after files with no
    // time, 10:00 and 11:00, the sidecar holds 10:00.
    auto [slot, added] = sidecars.try_emplace(sidecar, shifted);
    if (!added && !slot->second) slot->second = shifted;
}

// Writes the entries of one destination; the number of sidecars that exist afterwards, each recorded.
std::size_t write_sidecars(TransferRun& run, std::size_t d, const SidecarDates& sidecars,
                           exiftool::ExifToolPool& pool) {
    const auto& fields = run.options.metadata_template;
    std::size_t written = 0;
    for (const auto& [sidecar, shifted] : sidecars) {
        const std::string name = base::escaped_path(sidecar.filename());
        const auto warn = [&](std::string_view message, const exiftool::ExifToolError& error) {
            const std::string text = exiftool::describe(error);
            // The message reaches this lambda as a run-time string, which fmt accepts as a format
            // only through fmt::runtime.
            run.report(Severity::Warning, ReportPlace::dest(d), name, fmt::format(fmt::runtime(message), text));
            run.summary.destinations[d].warnings.push_back({sidecar, text});
        };
        if (fields)
            if (auto result = xmp::write_metadata_template(pool, sidecar, *fields); !result)
                warn("Metadata template not written ({}).", result.error());
        // Runs even when the template failed, so one sidecar can give two warnings.
        if (shifted)
            if (auto result = xmp::write_shifted_capture_date(pool, sidecar, *shifted); !result)
                warn("Shifted capture date not written ({}).", result.error());
        // A template of blank values makes no sidecar; one the writes made goes into the destination's history.
        const auto info = platform::file_info(sidecar);
        // The disk decides, not the results above: a sidecar that exists is recorded even if a
        // write to it failed, and a directory of that name is passed over.
        if (!info || info->directory) continue;
        run.summary.destinations[d].sidecars.push_back(sidecar);
        ++written;
    }
    return written;
}

}  // namespace

std::vector<SidecarDates> arrived_sidecars(const TransferRun& run) {
    std::vector<SidecarDates> sidecars(run.lists.size());
    for (std::size_t i = 0; i < run.file_count(); ++i) {
        for (std::size_t d = 0; d < run.lists.size(); ++d) {
            const FileOutcome::Kind arrived = run.row(i, d).outcome.kind;
            // Any other outcome leaves no entry here; copies already there are picked up by
            // missing_sidecars.
            if (arrived != FileOutcome::Kind::Copied && arrived != FileOutcome::Kind::Moved) continue;
            // The row's: a copy that took a free name beside another's file has its sidecar beside it.
            add_sidecar(sidecars[d], run.row(i, d).sidecar_path, shifted_time(run, run.lists[d][i]));
        }
    }
    return sidecars;
}

std::vector<SidecarDates> missing_sidecars(const TransferRun& run, const std::vector<SidecarDates>& arrived) {
    std::vector<SidecarDates> sidecars(run.lists.size());
    // A template that would write nothing counts as none, so only files with a shifted time are
    // then considered.
    const bool template_writes = run.options.metadata_template &&
                                 !xmp::metadata_template_writes(*run.options.metadata_template).empty();
    for (std::size_t i = 0; i < run.file_count(); ++i) {
        for (std::size_t d = 0; d < run.lists.size(); ++d) {
            if (run.row(i, d).outcome.kind != FileOutcome::Kind::AlreadyThere) continue;
            const plan::PlannedFile& entry = run.lists[d][i];
            const auto shifted = shifted_time(run, entry);
            // Sidecars in `arrived` are not written yet, so the disk check below would miss them:
            // without this test they would be written twice and counted as caught up.
            if ((!template_writes && !shifted) || arrived[d].contains(entry.sidecar_path)) continue;
            if (platform::file_info(entry.sidecar_path)) continue;  // written by the ingest that copied it
            add_sidecar(sidecars[d], entry.sidecar_path, shifted);
        }
    }
    return sidecars;
}

void write_copy_metadata(TransferRun& run) {
    exiftool::ExifToolPool* pool = run.options.exiftool.get();
    if (!pool) return;
    const std::vector<SidecarDates> arrived = arrived_sidecars(run);
    const std::vector<SidecarDates> missing = missing_sidecars(run, arrived);
    for (std::size_t d = 0; d < arrived.size(); ++d) {
        write_sidecars(run, d, arrived[d], *pool);
        // Only this second count is reported; sidecars of newly arrived files are written without
        // a line of their own.
        const std::size_t caught_up = write_sidecars(run, d, missing[d], *pool);
        if (caught_up != 0)
            run.report(Severity::Warning, ReportPlace::dest(d), "",
                       fmt::format("Sidecars written for {} already there that had none yet.",
                                   caught_up == 1 ? std::string("1 copy") : fmt::format("{} copies", caught_up)));
    }
}

}  // namespace reelwarden::transfer
