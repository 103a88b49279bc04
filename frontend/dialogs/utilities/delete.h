// "Delete The Specified Columns" (FormForDelete): runs dropfields, which writes the
// input file without the columns listed into the output file.
#pragma once

#include "frontend/dialogs/utilities/utilitydialog.h"

class QComboBox;
class QLineEdit;

namespace tarnova {

class DeleteColumnsDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit DeleteColumnsDialog(Main& main);

  private:
    void start();

    form::PathField input_;
    form::PathField output_;
    QComboBox* columns_;
    QComboBox* deleted_;
    QLineEdit* list_;
};

}  // namespace tarnova
