// Geometry of the two MSE plots, in twips with the origin at the top left and y
// growing downwards. Pure functions: the plot windows only draw what these return.
//
//   MSE against iteration (window `graph`):
//     x range: c = 1 + 10·t, the first such value above the number of values n;
//              tick step k = (c - 1) / 10; ten labels "1", "k+1", ... "9k+1", each
//              centred under the point of the iteration it names.
//     y range: y_max = 0.001 added up in single precision until it reaches the
//              largest value; four labels j·y_max/4.
//     point i at x = 2640 + i·7920/c, y = 9000 - v_i·7320/y_max.
//
//   MSE against hidden units (window `mlpSizegraphFrm`): n pairs (h_j, e_j) spaced
//     evenly, point j at x = 2040 + j·7920/n, y = 8280 - e_j·7320/y_max; each point
//     labelled with its number of hidden units under it.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QString>
#include <vector>

namespace tarnova {

// A text label: its box's top-left corner in twips; `centred` labels are centred
// horizontally on `topLeft.x()` instead.
struct MseLabel {
    QPointF topLeft;
    QString caption;
    bool centred = false;
};

struct IterationAxis {
    int c = 1;  // the x range: points are spaced 7920 / c apart
    int k = 0;  // the step between x labels
};

// For n values: c = 1, 11, 21, ... until c > n; k = (c - 1) / 10.
IterationAxis iterationAxis(int n);

// The top of the y range: 0.001 added in single precision, starting from 0, until
// the sum is at least `largest`. Never 0 (a series of zeros gets 0.001), and a
// largest value beyond reach of the 0.001 steps gets the next whole number above it.
float mseAxisMaximum(float largest);

// A label caption for a number on an axis: up to six significant digits, no
// trailing zeros ("0.00325", "0.013", "1.5").
QString axisNumber(float value);

struct HiddenUnitsPoint {
    float hiddenUnits = 0;
    float mse = 0;
};

// Everything a plot window draws besides its fixed texts.
struct MsePicture {
    QLineF yAxis;
    QLineF xAxis;
    std::vector<MseLabel> xLabels;
    std::vector<MseLabel> yLabels;
    std::vector<QPointF> points;  // centres of the markers, joined in this order
    float yMaximum = 0;
};

// Diameter of a point's marker, in twips.
inline constexpr double kMarkerTwips = 200;

MsePicture iterationPicture(const std::vector<float>& values);
MsePicture hiddenUnitsPicture(const std::vector<HiddenUnitsPoint>& points);

}  // namespace tarnova
