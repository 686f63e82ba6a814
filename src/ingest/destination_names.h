#pragma once
// The names the transfer window, its report and the logs give the destinations of one ingest.
#include <string>
#include <vector>

#include "ingest/ingest_choice.h"

namespace reelwarden::ingest {

// Each destination's name as chosen, in order; but where two read alike (ignoring case) each also names
// the folders above it that tell them apart, "Day 1/F1" and "Day 2/F1", or, where a drive is named by its
// label, its whole folder, "UNTITLED (/media/u/UNTITLED1)": a text about one never reads as about the other.
std::vector<std::string> told_apart_names(const std::vector<DiskDestination>& destinations);

}  // namespace reelwarden::ingest
