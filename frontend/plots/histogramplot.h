// The lower part of the histogram window: the histogram with its hatched bars and
// the column plot, drawn from a HistogramPicture. The design's twips are scaled as
// one to fit the widget, so the whole picture shows at any window size.
#pragma once

#include <QWidget>
#include <optional>

#include "frontend/plots/histogramgeometry.h"

namespace tarnova {

class HistogramPlot : public QWidget {
    Q_OBJECT
  public:
    explicit HistogramPlot(QWidget* parent = nullptr);

    void setPicture(const HistogramPicture& picture);
    // Only the axes and their titles remain.
    void clear();
    bool hasPicture() const { return picture_.has_value(); }
    const std::optional<HistogramPicture>& picture() const { return picture_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::optional<HistogramPicture> picture_;
};

}  // namespace tarnova
