// The base of the data utility dialogs: a fixed-size tool dialog whose cancel key
// (Escape) acts as its cancel button, so that leaving it by the keyboard shows the
// main window and, before any run, empties the title and results pane.
#pragma once

#include <QPointer>
#include <QPushButton>

#include "frontend/dialogs/form.h"
#include "frontend/shell/tooldialog.h"

class QLayout;

namespace tarnova {

// The status bar's text before the data file of the utilities that read flat data.
inline const QString kFlatDataStatus = "Flat Data is:  ";

class UtilityDialog : public ToolDialog {
    Q_OBJECT
  public:
    UtilityDialog(Main& main, const QString& formName, const QString& caption);

  protected:
    // The fields of `rows` above "Help" at the left and `start` and `cancel` at the
    // right, the dialog fixed to their size; `cancel` also answers Escape. Returns
    // the frame when asked for one.
    QWidget* layOut(QLayout* rows, QPushButton* help, QPushButton* start, QPushButton* cancel,
                    form::Frame frame = form::Frame::None);

    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QPushButton> cancel_;
};

}  // namespace tarnova
