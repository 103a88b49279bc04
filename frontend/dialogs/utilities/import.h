// "Import Data" (FormForImport): runs importdata, which turns a comma-, semicolon-
// or tab-separated file into a pattern file of the columns the user keeps, in the
// order the user puts them. The dialog shows what importdata will find (the
// separator, a header row, the column count) in a preview of the first rows, and
// where the tool refuses a cell, names its row and column and marks it there.
#pragma once

#include <optional>

#include "frontend/dialogs/utilities/utilitydialog.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace tarnova {

// Where importdata refused the data: the row (as a line of the file, the header
// being row 1) and the column, both from 1, read from its message.
struct RefusedCell {
    int row = 0;
    int column = 0;
};
std::optional<RefusedCell> refusedCellIn(const QString& toolMessage);

class ImportDataDialog : public UtilityDialog {
    Q_OBJECT
  public:
    explicit ImportDataDialog(Main& main);

    // The columns to keep, from 1, in the order chosen (for the job file).
    QList<int> keptColumns() const;

  private:
    void loadPreview();
    void moveColumn(int step);
    void start();
    void showRefusal(const QString& toolMessage);

    form::PathField input_;
    form::PathField output_;
    QLabel* layout_;
    QTableWidget* preview_;
    QListWidget* columns_;
    QLabel* refusal_;
    QString previewedFile_;
};

}  // namespace tarnova
