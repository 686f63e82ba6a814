/*
 * Works in two steps over the same plan: stage_for_cloud writes sidecars into the staging folder
 * and maps each planned path to its staged copy, then staged_file_entries turns the plan and that
 * map into upload jobs. Staged and unstaged sidecars are both keyed by the planned path, so files
 * that share a sidecar meet at one entry. The plan's first destination serves only as the root
 * from which relative places and object keys are taken; the jobs read from the source and from
 * staging.
 */
#include "cloud/cloud_staging.h"

#include <expected>
#include <fmt/format.h>
#include <set>

#include "base/escaped_name.h"
#include "base/logging.h"
#include "base/path_text.h"
#include "base/utf8_path.h"
#include "cloud/object_key.h"
#include "exiftool/exiftool.h"
#include "platform/file_info.h"
#include "platform/file_io.h"
#include "reports/log_text.h"
#include "xmp/metadata_template.h"

namespace reelwarden::cloud {
namespace {

const auto& log() {
    static const auto logger = base::logging::get("reelwarden::ingest::ui");
    return logger;
}

// The staged sidecar, or why there is none.
std::expected<std::filesystem::path, std::string> stage_one(
    const std::filesystem::path& sidecar, const std::filesystem::path& root, const std::filesystem::path& staging,
    const std::optional<std::map<std::string, std::string>>& fields,
    const std::optional<platform::LocalDateTime>& shifted, exiftool::ExifToolPool& pool) {
    // The staged copy keeps the name's bytes: two names that read alike are two files.
    const auto relative = reports::relative_path_bytes(root, sidecar);
    // An empty result is refused too: joined to the staging folder it would name no file of its
    // own.
    if (!relative || relative->empty()) return std::unexpected("it has no place below the destination");
    const std::filesystem::path staged = staging / base::path_from_utf8(*relative);
    if (auto created = platform::create_folders(staged.parent_path()); !created) {
        log()->warn("cannot stage {}: {}", base::escaped_path(staged), created.error().text);
        return std::unexpected(created.error().text);
    }
    std::string problem;
    if (fields) {
        if (auto done = xmp::write_metadata_template(pool, staged, *fields); !done) {
            problem = fmt::format("metadata template not written ({})", exiftool::describe(done.error()));
            log()->warn("metadata template not written to {}: {}", base::escaped_path(staged),
                        exiftool::describe(done.error()));
        }
    }
    // Runs even after a failed template, so that the sidecar can still carry the date.
    if (shifted) {
        if (auto done = xmp::write_shifted_capture_date(pool, staged, *shifted); !done) {
            // When both writes fail, the template's reason stays: the caller gets the first
            // problem, the log gets both.
            if (problem.empty())
                problem = fmt::format("shifted capture date not written ({})", exiftool::describe(done.error()));
            log()->warn("shifted capture date not written to {}: {}", base::escaped_path(staged),
                        exiftool::describe(done.error()));
        }
    }
    // One good write is enough: if the template fails but the date is written, the file exists and
    // is returned, and the template's problem is told only in the log.
    if (problem.empty() || platform::is_plain_file(staged)) return staged;
    return std::unexpected(std::move(problem));
}

}  // namespace

StagedSidecars stage_for_cloud(const plan::TransferPlan& plan, const std::filesystem::path& staging,
                               const std::optional<std::map<std::string, std::string>>& template_fields,
                               exiftool::ExifToolPool* pool, UnstagedSidecars* unstaged) {
    StagedSidecars staged;
    if (!pool || plan.destinations.empty()) return staged;
    const auto& root = plan.destinations.front();
    for (const auto& file : plan.primary) {
        const auto time = plan.shifted_times.find(file.source->path);
        const std::optional<platform::LocalDateTime> shifted = time == plan.shifted_times.end()
                                                                   ? std::nullopt
                                                                   : std::optional(time->second);
        if (!template_fields && !shifted) continue;
        // The first file in plan order with something to write decides a shared sidecar: when
        // A.RAW and A.JPG share one and both are shifted, the date of A.RAW is written and A.JPG
        // is passed over. A failure recorded in `unstaged` is not tried again either.
        if (staged.contains(file.sidecar_path) || (unstaged && unstaged->contains(file.sidecar_path))) continue;
        auto path = stage_one(file.sidecar_path, root, staging, template_fields, shifted, *pool);
        if (path)
            staged.emplace(file.sidecar_path, std::move(*path));
        else if (unstaged)
            unstaged->emplace(file.sidecar_path, std::move(path.error()));
    }
    return staged;
}

std::vector<Job> staged_file_entries(const settings::CloudAccount& account, const plan::TransferPlan& plan,
                                     const StagedSidecars& staged, std::uint64_t batch,
                                     const UnstagedSidecars& unstaged) {
    std::vector<Job> jobs;
    if (plan.destinations.empty()) return jobs;
    const auto& root = plan.destinations.front();
    const auto add = [&](const std::filesystem::path& local, const std::filesystem::path& planned, std::string note) {
        const auto key = object_key_below(root, planned);
        if (!key) return;
        auto job = job_for_file(account.id, local, base::path_join_text(account.path, *key), std::nullopt);
        if (!job) return;
        job->batch = batch;
        job->keep_existing = true;
        // The key below the root alone, while the job's own key has the account's path joined in
        // front.
        job->copy_path = *key;
        job->note = std::move(note);
        jobs.push_back(std::move(*job));
    };
    std::set<std::filesystem::path> sidecars_done;
    for (const auto& file : plan.primary) {
        const auto not_staged = unstaged.find(file.sidecar_path);
        add(file.source->path, file.dest_path,
            not_staged == unstaged.end() ? std::string()
                                         : fmt::format("its XMP sidecar could not be staged: {}", not_staged->second));
        const auto sidecar = staged.find(file.sidecar_path);
        // The set is touched only for a staged sidecar, whose one job follows the first file that
        // shares it: two files with one sidecar give at most three jobs. The key comes from the
        // planned path, so the staging folder does not show in the bucket.
        if (sidecar != staged.end() && sidecars_done.insert(file.sidecar_path).second)
            add(sidecar->second, file.sidecar_path, {});
    }
    return jobs;
}

}  // namespace reelwarden::cloud
