// Pruning a trained MLP (`FormMLPPruning`, "MLP Pruning "): netshrink orders the
// hidden units of a network by the error each removes and predicts the error for
// every number of hidden units; the save dialog (`FormSaveWeights`, "Save Weights")
// then writes the network cut down to a chosen number of hidden units, as often as
// the user likes.
#pragma once

#include <QPointer>

#include "frontend/shell/tooldialog.h"

class QComboBox;

class QLineEdit;

namespace tarnova {

class SaveWeightsDialog;

class MlpPruningDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit MlpPruningDialog(Main& main);

    // The training data path as the pruning dialog shows it (trimmed).
    QString trainingData() const;
    // The save dialog, once it has been opened.
    SaveWeightsDialog* saveDialog() const { return save_; }

  private:
    QString check() const;
    void startPruning();
    void pruningDone(RunOutcome outcome, int value);
    void openSaveDialog();

    QWidget* frame_ = nullptr;
    QLineEdit* data_ = nullptr;
    QLineEdit* weights_ = nullptr;
    // The files of the last pruning run, which the save dialog prunes again.
    QString prunedData_;
    QString prunedWeights_;
    QPointer<SaveWeightsDialog> save_;
};

class SaveWeightsDialog : public ToolDialog {
    Q_OBJECT
  public:
    SaveWeightsDialog(Main& main, MlpPruningDialog& pruning);

    // The training data and weights of the pruning run to cut down.
    void setPrunedNetwork(const QString& dataPath, const QString& weights);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void save();
    void saveDone(RunOutcome outcome, int value);

    MlpPruningDialog& pruning_;
    QComboBox* units_ = nullptr;
    QString data_;
    QString weights_;
};

}  // namespace tarnova
