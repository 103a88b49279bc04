// The base of the data utility dialogs: a fixed-size tool dialog whose cancel key
// (Escape) acts as its cancel button, so that leaving it by the keyboard shows the
// main window and, before any run, empties the title and results pane.
#pragma once

#include <QPointer>
#include <QPushButton>

#include "frontend/shell/tooldialog.h"

class QLayout;

namespace tarnova {

class UtilityDialog : public ToolDialog {
    Q_OBJECT
  public:
    UtilityDialog(Main& main, const QString& formName, const QString& caption);

  protected:
    // The dialog's cancel button, made by cancelButton() or by the dialog itself.
    void setCancel(QPushButton* cancel) { cancel_ = cancel; }
    // Puts `layout` on the dialog and fixes the dialog's size to it.
    void setFixedLayout(QLayout* layout);

    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QPushButton> cancel_;
};

}  // namespace tarnova
