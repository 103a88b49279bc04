// Vector classification (`ClassifyVector`, tool nearcenter): every vector of the
// file named in a cluster-center file is assigned to its nearest center.
#pragma once

#include "frontend/shell/tooldialog.h"

class QLineEdit;

namespace tarnova {

class ClassifyDialog : public ToolDialog {
    Q_OBJECT
  public:
    explicit ClassifyDialog(Main& main);
    void start();
    QLineEdit* centerFileBox() const { return centers_; }

  private:
    QLineEdit* centers_ = nullptr;
};

}  // namespace tarnova
