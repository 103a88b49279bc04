// The functional link network dialogs: training (polynet), testing (polyscore)
// and processing (polyapply).
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarnova {

// Training dialog: the file and the three lists feed start(), which builds the polynet run.
class FuncLinkTrainingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit FuncLinkTrainingDialog(Main& main);
    void start();

    QLineEdit* trainingFile;
    QComboBox* inputs;
    QComboBox* outputs;
    // Degree list, written as the third integer of the job.
    QComboBox* degree;
    QPushButton* startButton;
    QPushButton* closeButton;
};

// Testing dialog: an input path and a weights path only, with no lists.
class FuncLinkTestingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit FuncLinkTestingDialog(Main& main);
    void start();

    QLineEdit* inputFile;
    QLineEdit* weightsFile;
    QPushButton* startButton;
    QPushButton* closeButton;
};

// Processing dialog: the two paths plus a Yes/No answer, written to the job as 1 or 0.
class FuncLinkProcessingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit FuncLinkProcessingDialog(Main& main);
    void start();

    QLineEdit* dataFile;
    QLineEdit* weightsFile;
    QComboBox* desiredOutputs;
    QPushButton* startButton;
    QPushButton* closeButton;
};

}  // namespace tarnova
