#pragma once
// A field of the CSV files the program writes (transfer logs, cloud transfer logs, the metadata export).
#include <string>
#include <string_view>

namespace reelwarden::base {

// Quoted, with inner quotes doubled, when it holds '"', ',', CR or LF; as it is otherwise.
std::string csv_field(std::string_view field);

}  // namespace reelwarden::base
