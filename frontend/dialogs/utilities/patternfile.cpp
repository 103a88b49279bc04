/*
 * Builds the shared form of the pattern-file utility dialogs: a file box with its Browse button,
 * two editable lists of 1 to 50, Help, a start button and Cancel. UtilityDialog::layOut places
 * them and makes Escape click Cancel. The subclass supplies every text. No handler is connected to
 * start_ here, so the subclass must connect it.
 */
#include "frontend/dialogs/utilities/patternfile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

PatternFileDialog::PatternFileDialog(Main& main, const QString& formName, const QString& caption,
                                     const Texts& texts)
    : UtilityDialog(main, formName, caption),
      input_(form::dataField(*this, texts.filter, 320, texts.shown)),
      inputs_(form::numberList(1, 50, texts.shown)),
      outputs_(form::numberList(1, 50, texts.shown)),
      start_(button(texts.start)) {
    input_.box->setObjectName("inputFile");
    inputs_->setObjectName("inputs");
    outputs_->setObjectName("outputs");
    QPushButton* help = helpButton(texts.help);
    QPushButton* cancel = cancelButton();

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Input File", input_);
    form::addRow(grid, 1, "Number of Inputs", inputs_);
    // Only the outputs label comes from the texts; the other two labels are fixed.
    form::addRow(grid, 2, texts.outputsCaption, outputs_);
    layOut(grid, help, start_, cancel);

    controls().addInputs({input_.box, input_.browse, inputs_, outputs_, help, start_});
    controls().setCancelButton(cancel);
}

}  // namespace tarnova
