#pragma once
// The loupe's choices that its QML holds as ints: the side panel's tab and the clipping overlay.
#include "base/index_table.h"

namespace reelwarden::ui::loupe {

enum class SideTab { Info, Metadata, View };
// The window's `side_tab`: 0 Info, 1 Metadata, 2 View.
inline constexpr base::IndexTable side_tab_indices{SideTab::Info, SideTab::Metadata, SideTab::View};

enum class ClippingMode { Off, Highlights, Shadows };  // blown highlights, lost shadow detail
// The window's `clipping_mode`: 0 off, 1 blown highlights, 2 lost shadow detail.
inline constexpr base::IndexTable clipping_mode_indices{ClippingMode::Off, ClippingMode::Highlights,
                                                        ClippingMode::Shadows};

}  // namespace reelwarden::ui::loupe
