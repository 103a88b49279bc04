#include "frontend/dialogs/registry.h"
#include "frontend/shell/mainwindow.h"

namespace tarnova {

void registerUtilityDialogs(Main& main) { (void)main; }

}  // namespace tarnova
