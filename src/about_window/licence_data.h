#pragma once
// Texts collected at build time by tools/gen_licences.py: the component list and the fixed notices.
#include <string_view>

namespace reelwarden::about_window::data {

extern const std::string_view components_json;  // the licence list, as resources/licenses/components.json
extern const std::string_view exiftool_notice;  // from ExifTool's Debian copyright file
extern const std::string_view gpl2_text;
extern const std::string_view lgpl21_text;
extern const std::string_view gpl3_text;
extern const std::string_view lgpl3_text;
extern const std::string_view project_licence;  // the sources' LICENSE

}  // namespace reelwarden::about_window::data
