/*
 * Runs a prepared request through the transfer engine on the calling thread and returns the
 * request together with the summary. The request's settings are copied into the engine's options,
 * while the metadata template and the pool are moved in, and both are let go before the result is
 * returned.
 */
#include "ingest/run_ingest.h"

#include "reports/transfer_logs.h"
#include "transfer/run_transfer.h"

namespace reelwarden::ingest {

// `cancel` must point to a flag, since it is dereferenced for the engine.
TransferJobResult run_ingest(transfer::TransferRequest request,
                             std::optional<std::map<std::string, std::string>> metadata_template,
                             std::shared_ptr<exiftool::ExifToolPool> exiftool,
                             std::shared_ptr<const std::atomic<bool>> cancel, transfer::EventSender events) {
    // Copied, not moved, from `request`: the caller gets it back with these fields filled.
    transfer::TransferOptions options{.log_folder = request.log_folder,
                                      .source_root = request.source_root,
                                      .source_name = request.source_name,
                                      .destination_names = request.destination_names,
                                      .destination_devices = request.destination_devices,
                                      .checksums = request.checksums,
                                      .move_files = request.move_files,
                                      .verification = request.verification,
                                      .log_format = request.log_format,
                                      .metadata_template = std::move(metadata_template),
                                      .exiftool = std::move(exiftool),
                                      .embed_profile = request.embed_profile,
                                      .left_on_card = request.left_on_card,
                                      .start_warnings = request.start_warnings};
    // The engine is handed the flag itself, not a share of it, so `cancel` is held until the call
    // is over.
    auto summary = transfer::run_transfer(request.plan, options, *cancel, std::move(events),
                                          reports::write_transfer_logs);
    options = {};  // the template and the pool go before the result does
    // Gives up this call's share; the flag lives on while others hold it.
    cancel.reset();
    return {std::move(request), std::move(summary)};
}

}  // namespace reelwarden::ingest
