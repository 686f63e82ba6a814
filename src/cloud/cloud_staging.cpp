#include "cloud/cloud_staging.h"

#include <set>

#include "base/logging.h"
#include "base/path_text.h"
#include "base/utf8_path.h"
#include "cloud/object_key.h"
#include "exiftool/exiftool.h"
#include "reports/log_text.h"
#include "xmp/metadata_template.h"

namespace reelwarden::cloud {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::ingest::ui");
    return logger;
}

bool is_regular_file_here(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

std::optional<std::filesystem::path> stage_one(const std::filesystem::path& sidecar, const std::filesystem::path& root,
                                               const std::filesystem::path& staging,
                                               const std::optional<std::map<std::string, std::string>>& fields,
                                               const std::optional<platform::LocalDateTime>& shifted,
                                               exiftool::ExifToolPool& pool) {
    // The staged copy keeps the name's bytes: two names that read alike are two files.
    const auto relative = reports::relative_path_bytes(root, sidecar);
    if (!relative || relative->empty()) return std::nullopt;
    const std::filesystem::path staged = staging / base::path_from_utf8(*relative);
    std::error_code error;
    std::filesystem::create_directories(staged.parent_path(), error);
    if (error) {
        log()->warn("cannot stage {}: {}", staged.string(), error.message());
        return std::nullopt;
    }
    bool written = true;
    if (fields) {
        if (auto done = xmp::write_metadata_template(pool, staged, *fields); !done) {
            log()->warn("metadata template not written to {}: {}", staged.string(), exiftool::describe(done.error()));
            written = false;
        }
    }
    if (shifted) {
        if (auto done = xmp::write_shifted_capture_date(pool, staged, *shifted); !done) {
            log()->warn("shifted capture date not written to {}: {}", staged.string(),
                        exiftool::describe(done.error()));
            written = false;
        }
    }
    if (written || is_regular_file_here(staged)) return staged;
    return std::nullopt;
}

}  // namespace

StagedSidecars stage_for_cloud(const plan::TransferPlan& plan, const std::filesystem::path& staging,
                               const std::optional<std::map<std::string, std::string>>& template_fields,
                               exiftool::ExifToolPool* pool) {
    StagedSidecars staged;
    if (!pool || plan.destinations.empty()) return staged;
    const auto& root = plan.destinations.front();
    for (const auto& file : plan.primary) {
        const auto time = plan.shifted_times.find(file.source->path);
        const std::optional<platform::LocalDateTime> shifted = time == plan.shifted_times.end()
                                                                   ? std::nullopt
                                                                   : std::optional(time->second);
        if (!template_fields && !shifted) continue;
        if (staged.contains(file.sidecar_path)) continue;
        if (auto path = stage_one(file.sidecar_path, root, staging, template_fields, shifted, *pool))
            staged.emplace(file.sidecar_path, std::move(*path));
    }
    return staged;
}

std::vector<Job> staged_file_entries(const settings::CloudAccount& account, const plan::TransferPlan& plan,
                                     const StagedSidecars& staged, std::uint64_t batch) {
    std::vector<Job> jobs;
    if (plan.destinations.empty()) return jobs;
    const auto& root = plan.destinations.front();
    const auto add = [&](const std::filesystem::path& local, const std::filesystem::path& planned) {
        const auto key = object_key_below(root, planned);
        if (!key) return;
        auto job = job_for_file(account.id, local, base::path_join_text(account.path, *key), std::nullopt);
        if (!job) return;
        job->batch = batch;
        job->keep_existing = true;
        jobs.push_back(std::move(*job));
    };
    std::set<std::filesystem::path> sidecars_done;
    for (const auto& file : plan.primary) {
        add(file.source->path, file.dest_path);
        const auto sidecar = staged.find(file.sidecar_path);
        if (sidecar != staged.end() && sidecars_done.insert(file.sidecar_path).second)
            add(sidecar->second, file.sidecar_path);
    }
    return jobs;
}

}  // namespace reelwarden::cloud
