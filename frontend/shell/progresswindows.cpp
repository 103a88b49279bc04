/*
 * Drives the three progress windows from the values a run reports. progressView() turns one value
 * into optional bar and label changes, and progressBarMaximum() gives the range that every bar
 * value is clamped into. ProgressWindow applies a view to its widgets through showValue(). The
 * window stays open until finish() is called; before that, a close only asks through confirmStop()
 * whether to emit stopRequested(). The kind chosen at construction fixes the window's name,
 * caption, range and which labels exist.
 */
#include "frontend/shell/progresswindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/shell/prompts.h"

namespace tarnova {

namespace {
// The net-width bar's fixed top; the NetWidth view counts down from it.
constexpr int kNetWidthMaximum = 40;
}

// Clusters counts from K down to 1, so its K values span 0..K-1: K=10 gives a maximum of 9.
int progressBarMaximum(ProgressKind kind, int maximum) {
    switch (kind) {
        case ProgressKind::Iterations:
            return std::max(0, maximum);
        case ProgressKind::Clusters:
            return std::max(0, maximum - 1);
        case ProgressKind::NetWidth:
            return kNetWidthMaximum;
    }
    // Reached only for a value outside the enum.
    return 0;
}

ProgressView progressView(ProgressKind kind, int maximum, int value, const QString& line) {
    ProgressView view;
    switch (kind) {
        case ProgressKind::Iterations:
            view.leftLabel = "Specified Iteration:   " + QString::number(maximum);
            view.rightLabel = "Now is:  " + line;
            // Iteration n has filled n-1 steps: with 100 iterations, value 1 shows 0 and value 101
            // shows 100.
            view.bar = value - 1;
            break;
        case ProgressKind::Clusters:
            // Values -4, -3 and -2 are stage messages that change only the label, so the bar keeps
            // its value.
            if (value == -4)
                view.rightLabel = "Substracting the Global mapping......";
            else if (value == -3)
                view.rightLabel = "Self Organization Mapping......";
            else if (value == -2)
                view.rightLabel = "Getting Started......";
            else {
                view.rightLabel = "Specified:   " + QString::number(maximum) + " to " + "1" + ". " +
                                  " Now is : " + line;
                // The bar rises as the cluster count falls: with K=10, value 10 gives 0 and value
                // 1 gives 9.
                view.bar = std::max(0, maximum - value);
            }
            break;
        case ProgressKind::NetWidth:
            // Values -4..-2 leave the bar alone. Any other value v shows 40-v, so 10 gives 30 and
            // -1 gives 41, which is then clamped to 40.
            if (value < -4 || value > -2) view.bar = std::max(0, kNetWidthMaximum - value);
            break;
    }
    // A bar cannot show a value outside its range; clamp rather than reset it.
    if (view.bar) view.bar = std::clamp(*view.bar, 0, progressBarMaximum(kind, maximum));
    return view;
}

ProgressWindow::ProgressWindow(ProgressKind kind, int maximum, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      kind_(kind),
      maximum_(maximum) {
    // Both tables are indexed by the enum's value, so their order must follow ProgressKind's.
    static const char* names[] = {"ProgressForm", "ProgressFormPLN", "ProgressFornetwidth"};
    static const char* captions[] = {"Please Wait...", "Please Wait......", "Please Wait........"};
    const int index = static_cast<int>(kind);
    setObjectName(names[index]);
    setWindowTitle(captions[index]);
    setWindowModality(Qt::ApplicationModal);

    bar_ = new QProgressBar;
    bar_->setRange(0, progressBarMaximum(kind, maximum));
    bar_->setValue(0);
    bar_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    // NetWidth has no labels, so left_ and right_ stay null for it; Clusters gets only right_.
    if (kind != ProgressKind::NetWidth) {
        auto* labels = new QHBoxLayout;
        if (kind == ProgressKind::Iterations) {
            left_ = new QLabel;
            labels->addWidget(left_);
        }
        right_ = new QLabel;
        labels->addWidget(right_);
        layout->addLayout(labels);
        // Present in the window's design but never shown.
        auto* cancel = new QPushButton("Cancel", this);
        cancel->hide();
    }
    stop_ = new QPushButton("Stop");
    stop_->setToolTip("Stop the running tool");
    layout->addWidget(stop_, 0, Qt::AlignRight);
    connect(stop_, &QPushButton::clicked, this, &ProgressWindow::stopRequested);
    adjustSize();
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        // Centred across the screen and placed three quarters of the way down it.
        move(area.x() + (area.width() - width()) / 2, area.y() + area.height() * 3 / 4);
    }
}

void ProgressWindow::showValue(int value, const QString& line) {
    ProgressView view = progressView(kind_, maximum_, value, line);
    if (view.bar) bar_->setValue(*view.bar);
    // A label change for a label this kind lacks is dropped.
    if (view.leftLabel && left_) left_->setText(*view.leftLabel);
    if (view.rightLabel && right_) right_->setText(*view.rightLabel);
}

void ProgressWindow::showComplete() {
    if (kind_ == ProgressKind::Iterations) right_->setText("Training Complete!");
}

void ProgressWindow::finish() {
    finished_ = true;
    close();
}

int ProgressWindow::barValue() const { return bar_->value(); }
QString ProgressWindow::labelText() const { return right_ ? right_->text() : QString(); }
QString ProgressWindow::leftLabelText() const { return left_ ? left_->text() : QString(); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // The run closes the window by finish(); any other close is the user's.
    if (!finished_ && confirmStop(this)) emit stopRequested();
    // Before finish() the close is refused even after Yes, so the window goes away only through a
    // later finish().
    event->setAccepted(finished_);
}

}  // namespace tarnova
