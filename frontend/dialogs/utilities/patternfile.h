// The utility dialogs that run a tool on one pattern file of N inputs and M outputs
// (count, colstats): the file with its "Browse", the two numbers, "Help", a start
// button and "Cancel". Each dialog names its own texts.
#pragma once

#include "frontend/dialogs/utilities/utilitydialog.h"

class QComboBox;

namespace tarnova {

class PatternFileDialog : public UtilityDialog {
    Q_OBJECT
  protected:
    struct Texts {
        QString filter;          // of "Browse"
        QString shown;           // in the file box and both lists at first
        QString help;            // help file
        QString start;           // caption of the start button
        QString outputsCaption;  // the label of the outputs list
    };
    PatternFileDialog(Main& main, const QString& formName, const QString& caption,
                      const Texts& texts);

    form::PathField input_;
    QComboBox* inputs_;
    QComboBox* outputs_;
    QPushButton* start_;
};

}  // namespace tarnova
