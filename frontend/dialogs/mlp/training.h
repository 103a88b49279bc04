// MLP training by output and hidden weight optimization (`MlpOWO_HWO`, "OWO_HWO"):
// a training file chosen with "Browse", the numbers of inputs, outputs, hidden
// units and iterations; runs mlptrain with its progress window and copies the
// network and report into the working directory.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class MlpTrainingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit MlpTrainingDialog(Main& main);

  private:
    QString check() const;
    void startTraining();

    QLineEdit* data_ = nullptr;
    QComboBox* inputs_ = nullptr;
    QComboBox* outputs_ = nullptr;
    QComboBox* hidden_ = nullptr;
    QComboBox* iterations_ = nullptr;
};

}  // namespace tarnova
