// The working-directory dialog `DirctrlFrm` and its "Create Folder" dialog
// `NewFolderFrm`. "OK" writes the chosen folder to wkdir.txt (results.h), where
// every later copy of results reads it.
#pragma once

#include <QDialog>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tarnova {

class Main;

class WorkingDirectoryDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WorkingDirectoryDialog(Main& main);

    QString folder() const { return folder_; }
    // Points the folder list at `folder` (and the drive list at its drive).
    void setFolder(const QString& folder);
    // The drive list's choice changed to `root`: unreadable drives are refused.
    void chooseDrive(const QString& root);
    void newFolder();
    void accept() override;

  private:
    void fillFolderList();
    QString driveOf(const QString& folder) const;

    Main& main_;
    QComboBox* drives_ = nullptr;
    QListWidget* folders_ = nullptr;
    QLabel* current_ = nullptr;
    QString folder_;
};

class NewFolderDialog : public QDialog {
    Q_OBJECT
  public:
    NewFolderDialog(WorkingDirectoryDialog& owner, const QString& currentFolder);
    void setName(const QString& name);
    void accept() override;

  private:
    WorkingDirectoryDialog& owner_;
    QString folder_;
    QLineEdit* name_ = nullptr;
};

}  // namespace tarnova
