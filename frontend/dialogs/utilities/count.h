// "Count the Patterns of the File" (FormForCount): runs count on a pattern file
// with N inputs and M outputs and shows its report.
#pragma once

#include "frontend/dialogs/utilities/patternfile.h"

namespace tarnova {

class CountDialog : public PatternFileDialog {
    Q_OBJECT
  public:
    explicit CountDialog(Main& main);

  private:
    void start();
};

}  // namespace tarnova
