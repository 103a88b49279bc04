#include "frontend/shell/messagebox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>
#include <memory>

namespace tarnova {

int titleBarWidth(const QWidget* window, const QString& title) {
    QFont bold = window->font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(title);
    // Window managers draw the title bar; its buttons are about as wide as the bar
    // is high, and the style's title bar height is the best guess of that here.
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int margins = 4 * window->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    return text + 4 * bar + margins;
}

QMessageBox* makeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                            const QString& text, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton) {
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) box->setDefaultButton(defaultButton);
    // A message box sizes itself to its layout's minimum when it is shown; a spacer
    // across the layout's last row holds that minimum at the title's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(
            new QSpacerItem(titleBarWidth(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

QMessageBox::StandardButton execMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
    std::unique_ptr<QMessageBox> box(
        makeMessageBox(parent, icon, title, text, buttons, defaultButton));
    return QMessageBox::StandardButton(box->exec());
}

}  // namespace tarnova
