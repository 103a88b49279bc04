// The two clustering dialogs: self-organizing map (`Selforgfrm`, tool mapgroup) and
// K-means (`Kmean`, tool centroids). Both start their tool and open its live plot,
// which takes turns with the tool until the run ends or "Close Graph" stops it.
#pragma once

#include <QPointer>
#include <array>

#include "frontend/plots/clusterplotwindow.h"
#include "frontend/shell/tooldialog.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace tarnova {

class ClusteringDialog : public ToolDialog {
    Q_OBJECT
  public:
    plots::ClusterPlotWindow* plotWindow() const { return plot_; }
    QLineEdit* fileBox() const { return file_; }
    // Elements per vector, elements to be clustered, clusters, iterations.
    QComboBox* list(int index) const { return lists_[index]; }

  protected:
    ClusteringDialog(Main& main, const QString& formName, const QString& caption,
                     const plots::LivePlotLayout& plotLayout);

    // Starts the tool and, once it runs, a new live plot in place of the old one.
    void startWithPlot(RunPlan plan);

    // The file row and the four number rows, with the captions the dialog writes.
    QGridLayout* fieldRows(const QString& fileCaption,
                           const std::array<QString, 4>& listCaptions) const;

    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* lists_[4] = {};

  private:
    void afterExchange(RunOutcome outcome);

    const plots::LivePlotLayout& plotLayout_;
    QPointer<plots::ClusterPlotWindow> plot_;
    bool plotRunning_ = false;
};

class SomDialog : public ClusteringDialog {
    Q_OBJECT
  public:
    explicit SomDialog(Main& main);
    void start();
    void clear();
};

class KmeansDialog : public ClusteringDialog {
    Q_OBJECT
  public:
    explicit KmeansDialog(Main& main);
    void start();
};

}  // namespace tarnova
