#include "frontend/dialogs/utility_dialog.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace tarnova {

UtilityDialog::UtilityDialog(Main& main, const QString& formName, const QString& caption)
    : ToolDialog(main, formName, caption) {}

void UtilityDialog::setFixedLayout(QLayout* layout) {
    setLayout(layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void UtilityDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || !cancel_) return ToolDialog::keyPressEvent(event);
    // While a tool runs the cancel button is disabled; the key does nothing then.
    if (cancel_->isEnabled()) cancel_->click();
}

}  // namespace tarnova
