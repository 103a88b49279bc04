// MLP size prediction (`FormSizingMlp`, "Sizing MLP"): runs netwidth on a training
// file chosen with "Browse" and leaves the MSE against the number of hidden units
// for "Show Graph".
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class MlpSizingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit MlpSizingDialog(Main& main);

  private:
    QString check() const;
    void startSizing();

    QLineEdit* data_ = nullptr;
    QComboBox* inputs_ = nullptr;
    QComboBox* outputs_ = nullptr;
};

}  // namespace tarnova
