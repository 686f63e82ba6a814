#pragma once
// How each destination ended a run: the one rule that the transfer window's rows and the ingest driver both
// show, so that a script trusting the driver sees what a person sees in the window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transfer/transfer_events.h"

namespace reelwarden::transfer {

enum class EndState : std::uint8_t { Verified, Done, DoneWithProblems, Stopped, Disconnected, Full };

// The files that failed on the destination: those that failed there, and those meant for it that the source
// could not give. Each file counts once per destination.
std::uint64_t failed_files(const TransferSummary& summary, std::size_t destination);

// A destination that dropped out keeps why; a live one is Stopped when the run ended early, Done with
// problems when a file failed there or the run reported a problem of its own there (a copy its history could
// not list), else Verified when its copies were read back, else Done.
EndState destination_end_state(const TransferSummary& summary, std::size_t destination);

// "Verified", "Done", "Done with problems", "Stopped", "Disconnected", "Full".
std::string_view end_state_word(EndState state);

// Verified or Done: the destination holds what the run meant it to, and its records say so.
bool ended_clean(EndState state);

}  // namespace reelwarden::transfer
