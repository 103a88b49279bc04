// "Combine two File" (FormCombine): runs combine, which takes the listed columns of
// two files, pattern by pattern, into one training file.
#pragma once

#include "frontend/dialogs/utilities/utilitydialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class CombineDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit CombineDialog(Main& main);

  private:
    void saveAs();
    void start();

    struct FileRow {
        QLineEdit* name;
        QComboBox* columns;  // how many columns the file has
        QLineEdit* chosen;   // the columns to be combined, as typed
        QComboBox* count;    // how many of them
    };
    FileRow file1_;
    FileRow file2_;
    QLineEdit* combined_;
};

}  // namespace tarnova
