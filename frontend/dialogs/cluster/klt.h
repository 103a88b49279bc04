// The KLT compression dialogs.
//
//   KLTmain            choose the road: an existing KLT matrix file, or a matrix
//                      computed from a data file
//   KLT1               the data file and its column block; runs eigvalues
//   ProgressformKLT    shows eigvalues' matrix and singular values, reports the
//                      energy a dimension keeps (Energy), and runs eigxform
//   ProgressformKLT1   the same for an existing matrix file; runs eigproject on the
//                      data and columns named in the matrix file's header
//   KLTI               inverse transform with a saved matrix; runs eigrestore
#pragma once

#include <QPointer>

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace tarnova {

class KltResultWindow;

class KltStartDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit KltStartDialog(Main& main);
    QRadioButton* matrixOption() const { return fromMatrix_; }
    QRadioButton* dataOption() const { return fromData_; }
    // "Browse" of the matrix file: the chosen file opens its result window.
    void chooseMatrixFile();

  private:
    QRadioButton* fromMatrix_ = nullptr;
    QRadioButton* fromData_ = nullptr;
    QLabel* matrixLabel_ = nullptr;
    QLineEdit* matrixFile_ = nullptr;
    QPushButton* matrixBrowse_ = nullptr;
    QPointer<KltResultWindow> result_;
};

class ForwardTransformDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit ForwardTransformDialog(Main& main);
    void ok();

    QLineEdit* inputBox() const { return input_; }
    // Number of columns, C1, C2.
    QComboBox* list(int index) const { return lists_[index]; }
    KltResultWindow* resultWindow() const { return result_; }

    // What eigxform needs of this dialog: the input path as typed and the numbers.
    QString inputPath() const;
    int number(int index) const;

  private:
    QLineEdit* input_ = nullptr;
    QComboBox* lists_[3] = {};
    QPointer<KltResultWindow> result_;
};

// `ProgressformKLT` (computed matrix) and `ProgressformKLT1` (chosen matrix file).
class KltResultWindow : public ToolDialog {
    Q_OBJECT
  public:
    // After eigvalues, started from `forward` with its run.
    KltResultWindow(Main& main, ForwardTransformDialog& forward);
    // For a chosen matrix file.
    KltResultWindow(Main& main, const QString& matrixFile);

    // Choosing a dimension in the list: the energy it keeps, from Energy.
    void chooseDimension();
    // "Start": the forward transform with the chosen dimension.
    void startTransform();

    QListWidget* dimensions() const { return dimensions_; }
    QPlainTextEdit* matrixPane() const { return matrixPane_; }
    QPlainTextEdit* singularPane() const { return singularPane_; }
    QPlainTextEdit* compressedPane() const { return compressedPane_; }
    QPlainTextEdit* energyText() const { return energy_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* exitButton() const { return exit_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Pending { None, Energy, Transform };

    KltResultWindow(Main& main, const QString& formName, int dimensionCount);
    void eigenValuesDone(RunOutcome outcome);
    void runDone(RunOutcome outcome, int value);
    void showEnergy();
    void setWorking(bool working);
    RunPlan projectionFromMatrixFile(int dimension, QString& problem) const;

    QPointer<ForwardTransformDialog> forward_;
    QString matrixFile_;
    Pending pending_ = Pending::None;
    QPlainTextEdit* matrixPane_ = nullptr;
    QPlainTextEdit* singularPane_ = nullptr;
    QPlainTextEdit* compressedPane_ = nullptr;
    QPlainTextEdit* energy_ = nullptr;
    QListWidget* dimensions_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* help_ = nullptr;
};

class InverseTransformWindow : public ToolDialog {
    Q_OBJECT
  public:
    explicit InverseTransformWindow(Main& main);
    void ok();
    void inverse();
    void exitWindow();

    QLineEdit* dataBox() const { return data_; }
    QLineEdit* matrixBox() const { return matrix_; }
    QPlainTextEdit* restoredPane() const { return restored_; }
    QPushButton* inverseButton() const { return inverse_; }
    QPushButton* exitButton() const { return exit_; }

  private:
    QLineEdit* data_ = nullptr;
    QLineEdit* matrix_ = nullptr;
    QPlainTextEdit* dataPane_ = nullptr;
    QPlainTextEdit* matrixPane_ = nullptr;
    QPlainTextEdit* restored_ = nullptr;
    QWidget* loadedPanes_ = nullptr;
    QWidget* inverseRow_ = nullptr;
    QWidget* restoredArea_ = nullptr;
    QPushButton* inverse_ = nullptr;
    QPushButton* exit_ = nullptr;
    QList<QWidget*> inputs_;
};

}  // namespace tarnova
