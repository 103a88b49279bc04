// "Generate Training Data From Flat Serial Data" (FormForSerialData): runs
// seriesfmt, which turns a flat time series into patterns of the days used for
// forecasting followed by the days forecast.
#pragma once

#include "frontend/dialogs/utilities/utilitydialog.h"

class QComboBox;

namespace tarnova {

class SerialDataDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit SerialDataDialog(Main& main);

  private:
    void start();

    form::PathField series_;
    form::PathField storage_;
    QComboBox* used_;
    QComboBox* forecast_;
};

}  // namespace tarnova
