// The program's message boxes, each at least as wide as its title needs, so that a
// short message ("Result Saved") does not cut the window's title.
#pragma once

#include <QMessageBox>

namespace tarnova {

// The width a window's title bar needs for `title`: the title in a bold version of
// the widget's font plus the window icon, the three title bar buttons and margins.
int titleBarWidth(const QWidget* window, const QString& title);

// A message box (not shown yet) whose width fits its title. The caller owns it.
QMessageBox* makeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                            const QString& text, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// makeMessageBox() shown modal; the button pressed.
QMessageBox::StandardButton execMessageBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

}  // namespace tarnova
