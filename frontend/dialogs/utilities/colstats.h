// "Mean and Standard Deviation" (FormForcolstats): runs colstats on a file chosen
// with "Browse" and shows the mean and standard deviation of every column.
#pragma once

#include "frontend/dialogs/utilities/patternfile.h"

namespace tarnova {

class ColumnStatisticsDialog : public PatternFileDialog {
    Q_OBJECT
  public:
    explicit ColumnStatisticsDialog(Main& main);

  private:
    void start();
};

}  // namespace tarnova
