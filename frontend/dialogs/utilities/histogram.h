// "Histogram" (Histfrm): runs colbins on one column of a range of rows and draws
// the histogram of its values and the values themselves (HistogramPlot). The
// drawing stays until "Clear" or the next "OK"; "Save Picture..." keeps it as PNG.
#pragma once

#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarnova {

class HistogramPlot;

class HistogramWindow : public ToolDialog {
    Q_OBJECT
  public:
    explicit HistogramWindow(Main& main);

    HistogramPlot* plot() const { return plot_; }
    // Writes the plots into `file` as a PNG picture; a message when that fails.
    Status savePicture(const QString& file) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ok();
    void draw();
    void clearAll();
    void clearDrawing();
    void closeWindow();
    void choosePictureFile();

    QLineEdit* input_;
    QComboBox* columns_;
    QComboBox* column_;
    QComboBox* firstRow_;
    QComboBox* lastRow_;
    QComboBox* bins_;
    QLabel* maximum_;
    QLabel* minimum_;
    QPushButton* cancel_;
    HistogramPlot* plot_;
};

}  // namespace tarnova
