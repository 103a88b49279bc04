// The three progress windows of the long training runs, shown modal while the
// launch machinery (launch.h) polls the flag file:
//
//   ProgressForm         "Please Wait..."        bar 0..iterations, two labels (MLP training)
//   ProgressFormPLN      "Please Wait......"     bar 0..K-1, one label (PLN training)
//   ProgressFornetwidth  "Please Wait........"   bar 0..40 (MLP size prediction)
//
// What a flag value does to a window is the pure function progressView(), so that
// it is tested without a display.
//
// Each window has a "Stop" button, and its close box asks "Stop the running tool?";
// both emit stopRequested() and leave the stopping to the run (launch.h).
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarnova {

enum class ProgressKind {
    Iterations,  // ProgressForm; maximum = requested iterations
    Clusters,    // ProgressFormPLN; maximum = requested maximum number of starting clusters K
    NetWidth,    // ProgressFornetwidth; maximum is always 40
};

// What one flag value changes; unset members stay as they are.
struct ProgressView {
    std::optional<int> bar;
    std::optional<QString> leftLabel;   // ProgressForm's left label
    std::optional<QString> rightLabel;  // ProgressForm's right label, ProgressFormPLN's only label
};

// `maximum` is the requested iterations (Iterations) or K (Clusters); `line` is the
// flag file's first line as read. The end value -1 is handled by the caller.
ProgressView progressView(ProgressKind kind, int maximum, int value, const QString& line);

// The bar's maximum for the window.
int progressBarMaximum(ProgressKind kind, int maximum);

class ProgressWindow : public QDialog {
    Q_OBJECT
  public:
    ProgressWindow(ProgressKind kind, int maximum, QWidget* parent);

    void showValue(int value, const QString& line);
    // The end value has been read: ProgressForm says "Training Complete!".
    void showComplete();
    // Closes the window for good. Until then the close box only asks whether to
    // stop the tool.
    void finish();

    int barValue() const;
    QString labelText() const;      // the right (or only) label
    QString leftLabelText() const;  // ProgressForm only
    QPushButton* stopButton() const { return stop_; }

  signals:
    // "Stop", or the close box answered with Yes.
    void stopRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

  private:
    ProgressKind kind_;
    int maximum_;
    bool finished_ = false;
    QProgressBar* bar_ = nullptr;
    QLabel* left_ = nullptr;
    QLabel* right_ = nullptr;
    QPushButton* stop_ = nullptr;
};

}  // namespace tarnova
