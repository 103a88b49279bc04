// Training of a piecewise linear network (pwlfit): the dialog `FormforPLN` and the
// window `FrmSavewts` that saves chosen weights files of the last run.
//
// pwlfit writes one weights file per number of modules and names them, one per
// line, in wtfordisp.txt. It appends to that list, so the dialog empties it before
// each run: the list then names exactly this run's files.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace tarnova {

namespace network {
class RunResultButton;
}

class PlnTrainingDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit PlnTrainingDialog(Main& main);

    void start();
    // "Save": the weights save window, modeless.
    QDialog* openSaveWindow();

    QLineEdit* trainingFile;
    QComboBox* inputs;
    QComboBox* outputs;
    QComboBox* startingClusters;  // "Maxima Starting Clusters"
    QPushButton* startButton;
    QPushButton* saveButton;
    QPushButton* closeButton;

  private:
    // The clusters list is offered only once file, inputs and outputs are given.
    void refillStartingClusters();
    QString check() const;
    void clearWeightsList();
    void runDone(RunOutcome outcome);

    network::RunResultButton* save_;
    // The previous run's weights list, put back when the new run does not start.
    std::optional<QByteArray> previousWeightsList_;
};

class PlnWeightsSaveWindow : public QDialog {
    Q_OBJECT
  public:
    // `main` names the saved files in its status bar.
    PlnWeightsSaveWindow(Main& main, QWidget* parent);

    // The folder the weights are saved into (the folder list's current folder).
    QString folder() const { return folder_; }
    void setFolder(const QString& folder);

    void addAll();
    void addSelected();     // ">"
    void removeSelected();  // "<"
    void removeAll();
    void saveWeights();
    void saveResult();

    QListWidget* listOfFiles;
    QListWidget* filesToBeSaved;
    QPushButton* addAllButton;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* removeAllButton;
    QPushButton* saveButton;
    QPushButton* saveResultButton;
    QPushButton* closeButton;
    QTreeView* folders;

  private:
    void loadWeightsList();
    void enableSaveWhenListed();

    Main& main_;
    QString folder_;
};

}  // namespace tarnova
