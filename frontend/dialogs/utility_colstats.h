// "Mean and Standard Deviation" (FormForcolstats): runs colstats on a file chosen
// with "Browse" and shows the mean and standard deviation of every column.
#pragma once

#include "frontend/dialogs/utility_dialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class ColumnStatisticsDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit ColumnStatisticsDialog(Main& main);

  private:
    void start();

    QLineEdit* input_;
    QComboBox* inputs_;
    QComboBox* outputs_;
};

}  // namespace tarnova
