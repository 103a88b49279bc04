#include "frontend/dialogs/registry.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

void registerClusterDialogs(Main& main) { (void)main; }

}  // namespace tarnova
