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

// The fields and buttons both dialogs have.
class PlnUseDialog : public ToolDialog {
    Q_OBJECT
  public:
    QLineEdit* inputFile;
    QLineEdit* weightsFile;
    QPushButton* startButton;
    QPushButton* saveButton;
    QPushButton* closeButton;
    // "Does this data have desired output(s)?", asked by the processing dialog only.
    QComboBox* desiredOutputs = nullptr;

  protected:
    enum class Desired { NotAsked, Asked };
    PlnUseDialog(Main& main, const QString& formName, const QString& caption,
                 const QString& weightsFilter, Desired desired);

    network::SaveResultButton* save_;
};

class PlnTestingDialog : public PlnUseDialog {
    Q_OBJECT
  public:
    explicit PlnTestingDialog(Main& main);
    void start();
};

class PlnProcessingDialog : public PlnUseDialog {
    Q_OBJECT
  public:
    explicit PlnProcessingDialog(Main& main);
    void start();
};

}  // namespace tarnova
