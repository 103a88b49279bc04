// Fast testing of a trained MLP (`FormFornetscore`, "MLP Testing Program") and
// processing data with one (`FormFornetapply`, "Process data using trained MLP"):
// a pattern file and a weights file, run through netscore or netapply.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class MlpTestingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit MlpTestingDialog(Main& main);

  private:
    void startTesting();

    QLineEdit* data_ = nullptr;
    QLineEdit* weights_ = nullptr;
};

class MlpProcessingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit MlpProcessingDialog(Main& main);

  private:
    void startProcessing();

    QLineEdit* data_ = nullptr;
    QLineEdit* weights_ = nullptr;
    QComboBox* desired_ = nullptr;
};

}  // namespace tarnova
