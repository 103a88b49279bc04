// "Count the Patterns of the File" (FormForCount): runs count on a pattern file
// with N inputs and M outputs and shows its report.
#pragma once

#include "frontend/dialogs/utility_dialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class CountDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit CountDialog(Main& main);

  private:
    void start();

    QLineEdit* input_;
    QComboBox* inputs_;
    QComboBox* outputs_;
};

}  // namespace tarnova
