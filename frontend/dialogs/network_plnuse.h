// Using a trained piecewise linear network: testing (`PlnTest`, pwlscore) and
// processing (`FormForpwlapply`, pwlapply). Both take a pattern file and a PLN
// weights file and offer "Save" for the report of their last run.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnova {

namespace network {
class SaveResultButton;
}

class PlnTestingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit PlnTestingDialog(Main& main);
    void start();

    QLineEdit* inputFile;
    QLineEdit* weightsFile;
    QPushButton* startButton;
    QPushButton* saveButton;
    QPushButton* closeButton;

  private:
    network::SaveResultButton* save_;
};

class PlnProcessingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit PlnProcessingDialog(Main& main);
    void start();

    QLineEdit* inputFile;
    QLineEdit* weightsFile;
    QComboBox* desiredOutputs;
    QPushButton* startButton;
    QPushButton* saveButton;
    QPushButton* closeButton;

  private:
    network::SaveResultButton* save_;
};

}  // namespace tarnova
