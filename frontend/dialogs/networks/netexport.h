// "Export Network" (FormForNetExport): writes a trained network (MLP, piecewise
// linear or functional link weights file) as a C or Python source file through
// netexport, optionally with a self-test on the first rows of a data file. Opened
// from the menu of each network family.
#pragma once

#include "frontend/dialogs/form.h"
#include "frontend/shell/tooldialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class NetExportDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit NetExportDialog(Main& main);

  private:
    // "Browse" of the output file: a save dialog, so that a new name can be typed.
    void chooseOutput();
    QString problem() const;
    void start();

    QLineEdit* weights_ = nullptr;
    QComboBox* language_ = nullptr;
    QLineEdit* output_ = nullptr;
    QLineEdit* data_ = nullptr;
    QComboBox* desired_ = nullptr;
};

}  // namespace tarnova
