// Limits the dialogs hold their fields to, named once: the lists offer exactly these
// numbers and the checks' messages name them.
#pragma once

namespace tarnova::limits {

// Hidden units of an MLP trained from the dialog (the list offers 1 to this).
inline constexpr int kMostHiddenUnits = 10;
// Modules size prediction starts from before pruning them one by one down to one.
inline constexpr int kSizingModules = 12;
// Starting clusters of a piecewise linear network trained from the dialog.
inline constexpr int kMostStartingClusters = 10;

}  // namespace tarnova::limits
