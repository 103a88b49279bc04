#include "frontend/dialogs/registry.h"

namespace tarnova {

void registerAllDialogs(Main& main) {
    registerMlpDialogs(main);
    registerNetworkDialogs(main);
    registerClusterDialogs(main);
    registerUtilityDialogs(main);
}

}  // namespace tarnova
