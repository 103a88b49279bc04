// The MSE plot windows, opened by the main window's "Show Graph":
//
//   `graph`            "Graph": the MSE of every iteration of the last training run
//                      (or, with the captions its run set, the MSE against the
//                      number of clusters or of basis functions);
//   `mlpSizegraphFrm`  "MLP Sizing Graph": the MSE against the number of hidden
//                      units of the last size prediction run.
//
// Each window reads its series once, when it opens (the copy of resultfordisplay.txt
// kept at the end of the run the results pane shows), and keeps that picture until it
// is closed. A series that cannot be plotted is explained in the window instead.
// "Save Picture" writes the plot as a PNG file.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>

#include "frontend/plots/msegeometry.h"
#include "frontend/shell/mainwindow.h"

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
    const MsePicture& picture() const { return picture_; }
    // Why nothing is plotted (empty when the series was read).
    const QString& message() const { return message_; }
    const MsePlotCaptions& captions() const { return captions_; }

    // Draws the plot into a PNG file of the window's current size.
    bool savePicture(const QString& file) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void loadSeries();
    void placeButtons();
    // Pixels per twip of the drawing: the design size fitted into the window.
    double scale(QSize size) const;
    void draw(QPainter& painter, QSize size) const;
    void chooseFileAndSave();

    Main& main_;
    Series series_;
    std::filesystem::path seriesFile_;
    MsePlotCaptions captions_;
    MsePicture picture_;
    QString message_;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace tarnova
