// Feature selection (`inputrankfrm`, inputrank): ranks the inputs of a pattern file
// by their importance for the outputs.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnova {

class FeatureSelectionDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit FeatureSelectionDialog(Main& main);
    void start();

    QLineEdit* inputFile;
    QComboBox* inputs;
    QComboBox* outputs;
    QPushButton* startButton;
    QPushButton* closeButton;

  private:
    // "Close" (or "Cancel") closes the dialog and leaves the main window where it is.
    void closeDialog();
};

}  // namespace tarnova
