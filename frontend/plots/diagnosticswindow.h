// "Diagnostics": how well a processing run's outputs met the desired ones, per
// output (a selector when there are several): predicted against desired with the
// y = x line, the residuals' histogram, the mean square error and R²; for an output
// whose desired values are all 0 or 1 also the accuracy and the confusion matrix.
// The figures come from the run's own rows (diagnostics.h), kept when the run
// ended, so a later run does not change what the window shows. Each picture has
// "Save Picture".
#pragma once

#include <QDialog>
#include <QWidget>
#include <map>

#include "frontend/plots/diagnostics.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace tarnova {

// One picture of one output, drawn from diagnosticsgeometry.h.
class DiagnosticsPicture : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Scatter, Residuals };
    explicit DiagnosticsPicture(Kind kind, QWidget* parent = nullptr);
    void setOutput(const plots::OutputDiagnostics* output);
    Kind kind() const { return kind_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind kind_;
    const plots::OutputDiagnostics* output_ = nullptr;
};

class DiagnosticsWindow : public QDialog {
    Q_OBJECT
  public:
    // `source` names the run for the caption ("netapply on iris.tes").
    DiagnosticsWindow(QWidget* owner, plots::Diagnostics diagnostics, const QString& source);

    void showOutput(int output);
    const plots::Diagnostics& diagnostics() const { return diagnostics_; }
    // The figures as shown, e.g. for a test: "MSE", "R²", "Total error", "Accuracy".
    QString figure(const QString& name) const;

  private:
    void savePicture(DiagnosticsPicture* picture);

    plots::Diagnostics diagnostics_;
    QComboBox* selector_;
    DiagnosticsPicture* scatter_;
    DiagnosticsPicture* residuals_;
    QLabel* figures_;
    QLabel* classCaption_;
    QTableWidget* confusion_;
    std::map<QString, QString> shown_;
};

}  // namespace tarnova
