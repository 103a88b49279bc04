// "Split a File to Training and Testing Data" (FormForSplit): runs split, which
// deals the patterns of a file into a training and a testing file by a ratio. The
// dialog hides itself while the tool runs and comes back through its menu command.
#pragma once

#include "frontend/dialogs/utilities/utilitydialog.h"

class QComboBox;

namespace tarnova {

class SplitDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit SplitDialog(Main& main);

  private:
    void start();

    form::PathField input_;
    QComboBox* columns_;
    form::PathField training_;
    form::PathField testing_;
    QComboBox* ratio_;
};

}  // namespace tarnova
