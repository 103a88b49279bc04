#include "frontend/dialogs/utilities/utilitydialog.h"

#include <QLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace tarnova {

UtilityDialog::UtilityDialog(Main& main, const QString& formName, const QString& caption)
    : ToolDialog(main, formName, caption) {}

QWidget* UtilityDialog::layOut(QLayout* rows, QPushButton* help, QPushButton* start,
                               QPushButton* cancel, form::Frame frame) {
    cancel_ = cancel;
    return form::stack(this, rows, form::buttonRow({help}, {start, cancel}), frame);
}

void UtilityDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || !cancel_) return ToolDialog::keyPressEvent(event);
    // While a tool runs the cancel button is disabled; the key does nothing then.
    if (cancel_->isEnabled()) cancel_->click();
}

}  // namespace tarnova
