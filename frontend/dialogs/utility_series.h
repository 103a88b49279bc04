// "Generate Training Data From Flat Serial Data" (FormForSerialData): runs
// seriesfmt, which turns a flat time series into patterns of the days used for
// forecasting followed by the days forecast.
#pragma once

#include "frontend/dialogs/utility_dialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class SerialDataDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit SerialDataDialog(Main& main);

  private:
    void start();

    QLineEdit* series_;
    QLineEdit* storage_;
    QComboBox* used_;
    QComboBox* forecast_;
};

}  // namespace tarnova
