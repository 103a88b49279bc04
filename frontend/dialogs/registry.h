// Every tool dialog and plot of the window program, registered on the main window
// by form name so that the menu commands can open them.
#pragma once

namespace tarnova {

class Main;

void registerAllDialogs(Main& main);

// One per family of tools (each family's dialogs live in a folder of its own).
void registerMlpDialogs(
    Main& main);  // MLP training, sizing, pruning, testing, processing; MSE plots
void registerNetworkDialogs(
    Main& main);  // piecewise linear and functional link networks, feature selection
void registerClusterDialogs(Main& main);  // clustering, classification, KLT
void registerUtilityDialogs(Main& main);  // data utilities and the histogram

}  // namespace tarnova
