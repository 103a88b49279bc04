// The MSE plot windows, opened by the main window's "Show Graph":
//
//   `graph`            "Graph": the MSE of every iteration of the last training run
//                      (or, with the captions its run set, the MSE against the
//                      number of clusters or of basis functions);
//   `mlpSizegraphFrm`  "MLP Sizing Graph": the MSE against the number of hidden
//                      units of the last size prediction run.
//
// Each window reads its series once, when it opens (the copy of resultfordisplay.txt
// kept at the end of the run the results pane shows), and keeps that series until it
// is closed. A series that cannot be plotted is explained in the window instead.
//
// The picture is a line through every point with a marker on at most about a
// hundred of them (mseview.h), so a run of thousands of iterations still reads.
// Dragging a rectangle zooms into it and a double-click shows everything again;
// "Log scale" switches the error axis to decades; resting the pointer on a point
// shows its numbers. "Save Picture" writes what is shown as a PNG file.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>

#include "frontend/plots/mseview.h"
#include "frontend/shell/mainwindow.h"

class QCheckBox;
class QPainter;
class QPushButton;

namespace tarnova {

class MsePlotWindow : public QDialog {
    Q_OBJECT
  public:
    enum class Series { Iterations, HiddenUnits };

    // `seriesFile`: the series to plot; empty for resultfordisplay.txt in the
    // scratch directory.
    MsePlotWindow(Main& main, Series series, std::filesystem::path seriesFile = {});

    Series series() const { return series_; }
    // The plotted points (empty when the series could not be read).
    const plots::MseSeries& points() const { return points_; }
    // What is drawn at the window's current size.
    const plots::MseView& view() const { return view_; }
    const plots::DataRect& range() const { return range_; }
    bool logarithmic() const { return logarithmic_; }
    // Why nothing is plotted (empty when the series was read).
    const QString& message() const { return message_; }
    const MsePlotCaptions& captions() const { return captions_; }
    QCheckBox* logScaleBox() const { return logScale_; }

    // The tooltip for the pointer at `pixel`: the nearest point's numbers, or
    // nothing when no point is near.
    QString pointTip(QPointF pixel) const;

    // Draws the plot as shown into a PNG file of the window's current size.
    bool savePicture(const QString& file) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void loadSeries();
    void placeControls();
    void setLogarithmic(bool on);
    void showEverything();
    void rebuildView();
    QRectF axesRect(QSize size) const;
    // On screen the picture carries a hint on zooming; a saved one does not.
    void draw(QPainter& painter, QSize size, bool onScreen) const;
    void chooseFileAndSave();

    Main& main_;
    Series series_;
    std::filesystem::path seriesFile_;
    MsePlotCaptions captions_;
    plots::MseSeries points_;
    plots::DataRect range_;
    bool logarithmic_ = false;
    plots::MseView view_;
    QString message_;
    std::optional<QPointF> dragFrom_;
    QPointF dragTo_;
    QCheckBox* logScale_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace tarnova
