/*
 * Gives the Linux rules for file names: lengths count bytes, and only NUL and the slash are
 * refused.
 */
#include "platform/file_names.h"

namespace reelwarden::platform {

std::size_t name_length(std::string_view name) { return name.size(); }

bool refused_in_every_name(char c) { return c == '\0' || c == '/'; }

const std::string_view name_length_unit = "bytes";

const bool device_names_reserved = false;
const bool names_ignore_case = false;

}  // namespace reelwarden::platform
