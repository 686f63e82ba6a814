#include "transfer/metadata_stage.h"

#include <fmt/format.h>

#include "base/escaped_name.h"
#include "exiftool/exiftool.h"
#include "xmp/metadata_template.h"

namespace reelwarden::transfer {

std::vector<SidecarDates> arrived_sidecars(const TransferRun& run) {
    std::vector<SidecarDates> sidecars(run.lists.size());
    for (std::size_t i = 0; i < run.file_count(); ++i) {
        for (std::size_t d = 0; d < run.lists.size(); ++d) {
            const FileOutcome::Kind arrived = run.row(i, d).outcome.kind;
            if (arrived != FileOutcome::Kind::Copied && arrived != FileOutcome::Kind::Moved) continue;
            const plan::PlannedFile& entry = run.lists[d][i];
            std::optional<platform::LocalDateTime> shifted;
            if (const auto found = run.plan.shifted_times.find(entry.source->path);
                found != run.plan.shifted_times.end())
                shifted = found->second;
            auto [slot, added] = sidecars[d].try_emplace(entry.sidecar_path, shifted);
            if (!added && !slot->second) slot->second = shifted;
        }
    }
    return sidecars;
}

void write_copy_metadata(TransferRun& run) {
    exiftool::ExifToolPool* pool = run.options.exiftool.get();
    if (!pool) return;
    const auto& fields = run.options.metadata_template;
    const std::vector<SidecarDates> sidecars = arrived_sidecars(run);
    for (std::size_t d = 0; d < sidecars.size(); ++d) {
        for (const auto& [sidecar, shifted] : sidecars[d]) {
            const std::string name = base::escaped_path(sidecar.filename());
            const auto warn = [&](std::string_view message, const exiftool::ExifToolError& error) {
                const std::string text = exiftool::describe(error);
                run.report(Severity::Warning, ReportPlace::dest(d), name, fmt::format(fmt::runtime(message), text));
                run.summary.destinations[d].warnings.push_back({sidecar, text});
            };
            if (fields)
                if (auto written = xmp::write_metadata_template(*pool, sidecar, *fields); !written)
                    warn("Metadata template not written ({}).", written.error());
            if (shifted)
                if (auto written = xmp::write_shifted_capture_date(*pool, sidecar, *shifted); !written)
                    warn("Shifted capture date not written ({}).", written.error());
        }
    }
}

}  // namespace reelwarden::transfer
