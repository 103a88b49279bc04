// The small fixed windows: splash, About box, contact and authors windows.
#pragma once

#include <QDialog>
#include <QWidget>

namespace tarnova {

class Main;

// "Version " followed by major, minor and revision of this build, joined by ".".
QString versionText();

// What the system reports about itself, for "System Info..."; empty when nothing
// can be found out.
QString systemInformation();

// `frmSplash`: the program title and version; a key press or a click dismisses it.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(const QString& programTitle);
  signals:
    void dismissed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// `frmAbout`, `frmContact`, `frmAuthors`, owned by the main window.
QDialog* makeAboutBox(Main& main);
QDialog* makeContactWindow(Main& main);
QDialog* makeAuthorsWindow(Main& main);

}  // namespace tarnova
