// Fast testing of a trained MLP (`FormFornetscore`, "MLP Testing Program") and
// processing data with one (`FormFornetapply`, "Process data using trained MLP"):
// a pattern file and a weights file, run through netscore or netapply.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

// The fields both dialogs have: the pattern file and the weights file in a frame
// with "Help", "Start" and "Cancel", and (processing only) whether the patterns
// hold desired outputs.
class MlpUseDialog : public ToolDialog {
    Q_OBJECT
  protected:
    struct Texts {
        QString dataCaption;
        QString dataName;  // the data box's object name
        QString weightsFilter;
        QString help;
        bool asksDesiredOutputs = false;
    };
    MlpUseDialog(Main& main, const QString& formName, const QString& caption, const Texts& texts);

    QLineEdit* data_ = nullptr;
    QLineEdit* weights_ = nullptr;
    QComboBox* desired_ = nullptr;
    QPushButton* start_ = nullptr;
};

class MlpTestingDialog : public MlpUseDialog {
    Q_OBJECT
  public:
    explicit MlpTestingDialog(Main& main);

  private:
    void startTesting();
};

class MlpProcessingDialog : public MlpUseDialog {
    Q_OBJECT
  public:
    explicit MlpProcessingDialog(Main& main);

  private:
    void startProcessing();
};

}  // namespace tarnova
