#pragma once
// Texts as the Ingest window's properties take them.
#include <QString>

#include <filesystem>
#include <string>

#include "base/text.h"

namespace reelwarden::ui {

inline QString q(const std::string& text) { return QString::fromStdString(text); }
// A path as shown: bytes that are no valid text become U+FFFD.
inline QString path_text(const std::filesystem::path& path) { return q(text::to_display(path.string())); }

}  // namespace reelwarden::ui
