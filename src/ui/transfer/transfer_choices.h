#pragma once
// The transfer window's choices that its QML holds as ints: the run's phase and the selected tab.
#include "base/index_table.h"

namespace reelwarden::ui::transfer {

enum class TransferPhase { Running, Ended };
// The window's `phase`: 0 running, 1 ended.
inline constexpr base::IndexTable transfer_phase_indices{TransferPhase::Running, TransferPhase::Ended};

enum class TransferTab { Files, Log };
// The window's `selected_tab`: 0 Files, 1 Log.
inline constexpr base::IndexTable transfer_tab_indices{TransferTab::Files, TransferTab::Log};

}  // namespace reelwarden::ui::transfer
