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
// Behind the centers the window draws the run's data: a fixed sample of at most
// 5,000 patterns (clustersample.h), read once per run off the window's thread,
// in the plane the tools place the centers in, each point coloured by its
// nearest center, with axes and ticks. While the run goes only the centers'
// plotting coordinates are known, so a point goes to the center nearest in the
// plane; once the run is over the center file gives the tool's own nearest
// center over every clustered value.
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
#include <memory>
#include <optional>
#include <vector>

#include "cluster/clusterjob.h"
#include "frontend/plots/clustersample.h"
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

    // Reads a sample of the run's pattern file (the job the tool was given) in
    // the background, to be drawn behind the centers once it is in.
    void showData(cluster::ClusterJob job);

    // Shows the window maximized, at a size that fits the screen where the window
    // manager leaves the size to the program.
    void showFitted();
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
    // The data drawn behind the centers: null until the sample is in.
    const ClusterSample* sample() const { return sample_.get(); }
    // Why no data is drawn (empty while reading, or when it is drawn).
    QString sampleMessage() const { return sampleMessage_; }
    // The center each sampled point is coloured by.
    const std::vector<size_t>& pointCenters() const { return pointCenters_; }
    QPushButton* stopButton() const { return stop_; }

  signals:
    // The sample of the data is in (or could not be read).
    void sampleTaken();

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
    void takeSample(Expected<ClusterSample> sample);
    // Colours the sample: by the center file once the run is over, else by the
    // centers in the plane.
    void assignPoints();
    void endExchange(int flagValue);
    void finishRun();
    void placeControls();
    QPointF toPixels(const QPointF& twips) const;
    double pixelsPerTwip() const;
    double naturalPixelsPerTwip() const;  // at the screen's own size
    // The extent of the drawing and its controls.
    QSizeF designTwips() const;

    Main& main_;
    QPointer<ToolRun> run_;
    const LivePlotLayout& layout_;
    const int clusters_;
    const int xMax_;
    std::vector<std::optional<double>> errors_;
    std::vector<QPointF> centers_;
    QString errorMessage_;
    QString centerMessage_;
    std::unique_ptr<ClusterSample> sample_;
    QString sampleMessage_;
    std::vector<size_t> pointCenters_;
    std::filesystem::path centerFile_;  // the tool's center file, once the run is over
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
