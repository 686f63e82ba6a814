/*
 * Builds the engine's options from one transfer request and runs the request on the calling
 * thread. transfer_options_for copies what the request sets; transfer_job_main adds the metadata
 * template and the pool, runs the plan and returns the request with the summary.
 */
#include "ingest/transfer_job.h"

#include "reports/transfer_logs.h"
#include "transfer/run_transfer.h"

namespace reelwarden::ingest {

// The template and the pool aren't part of the request and keep their defaults here; a caller that
// wants them sets them afterwards.
transfer::TransferOptions transfer_options_for(const transfer::TransferRequest& request) {
    transfer::TransferOptions options;
    options.log_folder = request.log_folder;
    options.source_root = request.source_root;
    options.source_name = request.source_name;
    options.destination_names = request.destination_names;
    options.destination_devices = request.destination_devices;
    options.checksums = request.checksums;
    options.move_files = request.move_files;
    options.verification = request.verification;
    options.log_format = request.log_format;
    // Comes from the plan, so replacing the request's plan also changes the profile.
    options.embed_profile = request.plan.embed_profile;
    return options;
}

TransferJobResult transfer_job_main(transfer::TransferRequest request,
                                    std::optional<std::map<std::string, std::string>> metadata_template,
                                    std::shared_ptr<exiftool::ExifToolPool> exiftool,
                                    std::shared_ptr<const std::atomic<bool>> cancel, transfer::EventSender events) {
    transfer::TransferOptions options = transfer_options_for(request);
    options.metadata_template = std::move(metadata_template);
    options.exiftool = std::move(exiftool);
    // Needs a non-null `cancel`, which is released only after the engine is done with the flag.
    auto summary = transfer::run_transfer(request.plan, options, *cancel, std::move(events),
                                          reports::write_transfer_logs);
    options = {};  // the template and the pool go before the result does
    cancel.reset();
    return {std::move(request), std::move(summary)};
}

}  // namespace reelwarden::ingest
