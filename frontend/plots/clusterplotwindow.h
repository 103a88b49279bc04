// The live plot of a clustering run (`KmeanGraph`, `Selforgplotfrm1`): the error of
// every iteration against the iteration, and the current cluster centers.
//
// The window takes turns with its tool through the flag file. The tool publishes
// an iteration (error file, center file) and writes 0; the plot takes both files,
// draws them and writes 1; at the end the tool writes -1 and the plot copies the
// report and the center file into the working directory and ends the run, which
// loads the report into the results pane. A timer drives the turns, so the window
// keeps repainting and "Close Graph" is taken between turns; the tool's process is
// watched as well, so a tool that stops without answering ends the run with its
// error output instead of a wait without end.
//
// "Stop" ends the tool and the run and keeps the window with what it drew; the
// close box asks "Stop the running tool?" and then does the same and closes. A
// finished plot comes to the front; once it is hidden the main window has the
// keyboard again (its menus' access keys).
#pragma once

#include <QLineF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "frontend/shell/results.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarnova {

class Main;
class ToolRun;

namespace plots {

class ClusterPicture;

// Everything in which the two live plots differ.
struct LivePlotLayout {
    QString formName;
    QString caption;
    QString pictureTitle;
    QRectF picture;  // twips
    QString chartTitle;
    QLineF yAxis;  // twips, from the top down to the crossing point
    QLineF xAxis;  // twips, from the crossing point to the right
    QString errorFile;
    QString centerFile;
    std::vector<ResultCopy> copies;
    QString report;  // the copied report, as named in the working directory
};

const LivePlotLayout& kmeansPlotLayout();
const LivePlotLayout& somPlotLayout();

class ClusterPlotWindow : public QWidget {
    Q_OBJECT
  public:
    // `run` is the dialog's run of the tool, already started with an external wait.
    ClusterPlotWindow(Main& main, ToolRun& run, const LivePlotLayout& layout, int iterations,
                      int clusters);
    ~ClusterPlotWindow() override;

    // Starts taking turns with the tool.
    void beginExchange();
    bool exchangeRunning() const;

    // "Close Graph": closes the window when the run is over; in the edition that
    // stops tools, stops the tool and writes -2 into the flag file.
    void closeGraph();
    // "Stop": ends the tool and the run; the window stays.
    void stopRun();
    // Saves the window's picture as a PNG file chosen by the user.
    void savePicture();

    // What the window shows (for tests).
    int markCount() const;
    const std::vector<std::optional<double>>& errors() const { return errors_; }
    const std::vector<QPointF>& centers() const { return centers_; }
    QString errorMessage() const { return errorMessage_; }
    QString centerMessage() const { return centerMessage_; }
    int iterationAxisMaximum() const { return xMax_; }
    double mseAxisMaximum() const;
    QPushButton* closeGraphButton() const { return closeGraph_; }
    QPushButton* stopButton() const { return stop_; }

  signals:
    // The exchange is over: the run ended, was closed, or the tool stopped.
    void exchangeOver();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void turn();
    void takeIteration();
    void endExchange(int flagValue);
    void finishRun();
    void placeControls();
    QPointF toPixels(const QPointF& twips) const;
    double pixelsPerTwip() const;

    Main& main_;
    QPointer<ToolRun> run_;
    const LivePlotLayout& layout_;
    const int clusters_;
    const int xMax_;
    std::vector<std::optional<double>> errors_;
    std::vector<QPointF> centers_;
    QString errorMessage_;
    QString centerMessage_;
    QTimer* timer_ = nullptr;
    QLabel* pictureTitle_ = nullptr;
    ClusterPicture* picture_ = nullptr;
    QLabel* chartTitle_ = nullptr;
    QLabel* yTitle_ = nullptr;
    QLabel* xTitle_ = nullptr;
    QPushButton* closeGraph_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* stop_ = nullptr;
};

}  // namespace plots
}  // namespace tarnova
