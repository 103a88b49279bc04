#include "frontend/plots/mseplot.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "common/platform.h"
#include "frontend/plots/mseseries.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// The fixed parts of each window, in twips at its design size.
struct PlotDesign {
    const char* formName;
    const char* caption;
    QSizeF size;
    QPointF title;
    QPointF yTitle;
    QPointF xTitle;
    QColor background;
};

const PlotDesign kIterationDesign{"graph",      "Graph",      {12450, 10395},       {3480, 720},
                                  {1320, 5085}, {6840, 9480}, QColor(255, 255, 232)};
const PlotDesign kHiddenUnitsDesign{"mlpSizegraphFrm",    "MLP Sizing Graph", {12255, 9570},
                                    {2880, 240},          {720, 4365},        {6600, 8760},
                                    QColor(240, 240, 240)};

const PlotDesign& designOf(MsePlotWindow::Series series) {
    return series == MsePlotWindow::Series::Iterations ? kIterationDesign : kHiddenUnitsDesign;
}

const QColor kMarkerFill(0x80, 0xFF, 0x80);  // light green
constexpr double kPointTwips = 20;
constexpr double kButtonHeight = 375;
constexpr double kSaveWidth = 1500;
constexpr double kCloseWidth = 1200;
constexpr double kButtonGap = 180;
constexpr double kAxisPenPixels = 3;
const QString kPngFilter = "PNG Pictures (*.png)";

QFont twipsFont(double points, bool bold) {
    QFont font("Times New Roman");
    font.setPixelSize(static_cast<int>(points * kPointTwips));
    font.setBold(bold);
    return font;
}

}  // namespace

MsePlotWindow::MsePlotWindow(Main& main, Series series, std::filesystem::path seriesFile)
    : QDialog(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      main_(main),
      series_(series),
      seriesFile_(seriesFile.empty() ? scratchPath("resultfordisplay.txt")
                                     : std::move(seriesFile)) {
    const PlotDesign& design = designOf(series);
    setObjectName(design.formName);
    setWindowTitle(design.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design.background);
    setPalette(palette);
    setAutoFillBackground(true);

    if (series == Series::Iterations) {
        captions_ = main.msePlotCaptions();
    } else {
        captions_ = {"MSE vs NUMBER OF HIDDEN UNITS FOR MLP SIZING", "MSE", "No of Hidden Units"};
    }

    save_ = new QPushButton("Save Picture", this);
    close_ = new QPushButton("Close", this);
    connect(save_, &QPushButton::clicked, this, &MsePlotWindow::chooseFileAndSave);
    connect(close_, &QPushButton::clicked, this, [this] {
        main_.showMainWindow();
        close();
    });
    resize(twipsToPixels(design.size.width(), this), twipsToPixels(design.size.height(), this));
    loadSeries();
    save_->setVisible(message_.isEmpty());
}

void MsePlotWindow::loadSeries() {
    const auto& file = seriesFile_;
    if (series_ == Series::Iterations) {
        auto values = readMseSeries(file);
        if (values)
            picture_ = iterationPicture(*values);
        else
            message_ = QString::fromStdString(values.error());
        return;
    }
    auto points = readHiddenUnitsSeries(file);
    if (points)
        picture_ = hiddenUnitsPicture(*points);
    else
        message_ = QString::fromStdString(points.error());
}

double MsePlotWindow::scale(QSize size) const {
    const QSizeF design = designOf(series_).size;
    const double pixelsPerTwip = twipsToPixels(1440, this) / 1440.0;
    return pixelsPerTwip * std::min(size.width() / (design.width() * pixelsPerTwip),
                                    size.height() / (design.height() * pixelsPerTwip));
}

void MsePlotWindow::placeButtons() {
    const PlotDesign& design = designOf(series_);
    const double s = scale(size());
    const double top = design.xTitle.y();
    const double closeLeft = design.size.width() - 600 - kCloseWidth;
    const double saveLeft = closeLeft - kButtonGap - kSaveWidth;
    auto place = [s](QPushButton* button, double left, double top_, double width) {
        button->setGeometry(static_cast<int>(left * s), static_cast<int>(top_ * s),
                            std::max(60, static_cast<int>(width * s)),
                            std::max(22, static_cast<int>(kButtonHeight * s)));
    };
    place(save_, saveLeft, top, kSaveWidth);
    place(close_, closeLeft, top, kCloseWidth);
}

void MsePlotWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeButtons();
}

void MsePlotWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, size());
}

void MsePlotWindow::draw(QPainter& painter, QSize size) const {
    const PlotDesign& design = designOf(series_);
    const double s = scale(size);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(s, s);
    painter.setPen(Qt::black);

    painter.setFont(twipsFont(12, true));
    painter.drawText(QRectF(design.title, QSizeF(design.size.width() - design.title.x(), 400)),
                     Qt::AlignLeft | Qt::AlignTop, captions_.title);
    if (!message_.isEmpty()) {
        painter.setFont(twipsFont(11, false));
        const QRectF box(1200, 2400, design.size.width() - 2400, 3600);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }

    painter.setFont(twipsFont(10, true));
    painter.drawText(QRectF(design.yTitle, QSizeF(900, 300)), Qt::AlignLeft | Qt::AlignTop,
                     captions_.yAxis);
    painter.drawText(QRectF(design.xTitle, QSizeF(3000, 300)), Qt::AlignLeft | Qt::AlignTop,
                     captions_.xAxis);

    QPen axisPen(Qt::black);
    axisPen.setWidthF(kAxisPenPixels / s);
    painter.setPen(axisPen);
    painter.drawLine(picture_.yAxis);
    painter.drawLine(picture_.xAxis);

    painter.setPen(Qt::black);
    painter.setFont(twipsFont(9, false));
    const double yLabelsRight = picture_.yAxis.x1() - 90;
    for (const MseLabel& label : picture_.yLabels) {
        // The label's top is the height of its value; the caption is centred there.
        const QRectF box(label.topLeft.x(), label.topLeft.y() - 150,
                         yLabelsRight - label.topLeft.x(), 300);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label.caption);
    }
    for (const MseLabel& label : picture_.xLabels) {
        const QRectF box(label.topLeft.x() - 480, label.topLeft.y(), 960, 300);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, label.caption);
    }

    QPen linePen(Qt::black);
    linePen.setWidthF(1.0 / s);
    painter.setPen(linePen);
    for (std::size_t i = 1; i < picture_.points.size(); ++i)
        painter.drawLine(picture_.points[i - 1], picture_.points[i]);
    painter.setBrush(kMarkerFill);
    const double radius = kMarkerTwips / 2;
    for (const QPointF& point : picture_.points) painter.drawEllipse(point, radius, radius);
}

bool MsePlotWindow::savePicture(const QString& file) const {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        draw(painter, size());
    }
    return savePngWhole(image, file);
}

void MsePlotWindow::chooseFileAndSave() {
    auto folder = workingDirectory();
    const QString file = chooseFileToSave(this, toText(folder ? *folder : frontendProgramFolder()),
                                          kPngFilter, ".png");
    if (file.isEmpty()) return;
    if (!savePicture(file))
        inform(this, "The picture could not be saved as " + file + ".");
    else
        main_.showSavedFiles({file});
}

}  // namespace tarnova
