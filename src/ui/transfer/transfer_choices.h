#pragma once
// The transfer window's selected tab, which its tabs write as their position.
#include "base/index_table.h"

namespace reelwarden::ui::transfer {

enum class TransferTab { Files, Log };
// The window's `selected_tab`: 0 Files, 1 Log.
inline constexpr base::IndexTable transfer_tab_indices{TransferTab::Files, TransferTab::Log};

}  // namespace reelwarden::ui::transfer
