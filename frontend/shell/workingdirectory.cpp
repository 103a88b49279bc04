/*
 * Lets the user pick a working folder and saves it. The folder can be reached by walking a list of
 * the current folder's ancestors and subfolders, by picking a mount point from a drive list, or by
 * creating a subfolder. WorkingDirectoryDialog keeps the chosen folder in folder_, and the
 * constructor, the drive list, list activation and NewFolderDialog all move it only through
 * setFolder, which cleans the path, selects the matching drive and rebuilds the list. accept saves
 * folder_ with writeWorkingDirectory and only on success closes and updates the main window.
 */
#include "frontend/shell/workingdirectory.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/results.h"
#include "frontend/shell/shellpaths.h"

namespace tarnova {

namespace {

// Both dialogs use this window style; CustomizeWindowHint turns off the default title-bar buttons,
// so only the hints listed here apply.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// "/" is always present even if no volume reports it, and repeated roots are skipped. For example,
// volumes "/" and "/mnt/data" give {"/", "/mnt/data"}.
QStringList mountedDrives() {
    QStringList roots{"/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        QString root = volume.rootPath();
        if (!roots.contains(root)) roots << root;
    }
    return roots;
}

}  // namespace

WorkingDirectoryDialog::WorkingDirectoryDialog(Main& main) : QDialog(&main), main_(main) {
    setObjectName("DirctrlFrm");
    setWindowTitle("Choose the Working Directrory");
    setWindowFlags(kFixedDialog);

    auto* frame = new QGroupBox("Choose Directory");
    auto* inner = new QVBoxLayout(frame);
    drives_ = new QComboBox;
    drives_->setObjectName("Drive1");
    drives_->addItems(mountedDrives());
    current_ = new QLabel;
    current_->setWordWrap(true);
    folders_ = new QListWidget;
    folders_->setObjectName("Dir1");
    folders_->setMinimumSize(360, 260);
    inner->addWidget(drives_);
    inner->addWidget(current_);
    inner->addWidget(folders_);

    auto* newFolder = new QPushButton("New Folder");
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newFolder);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(drives_, &QComboBox::textActivated, this, &WorkingDirectoryDialog::chooseDrive);
    connect(folders_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(Qt::UserRole).toString()); });
    connect(newFolder, &QPushButton::clicked, this, &WorkingDirectoryDialog::newFolder);
    connect(ok, &QPushButton::clicked, this, &WorkingDirectoryDialog::accept);

    setFolder(QDir::currentPath());
}

QString WorkingDirectoryDialog::driveOf(const QString& folder) const {
    // The longest mount point that holds the folder.
    QString best = "/";
    for (int i = 0; i < drives_->count(); ++i) {
        QString root = drives_->itemText(i);
        // The added slash stops "/mnt/data" from claiming "/mnt/database", which falls back to
        // "/". For "/mnt/data/x", both "/" and "/mnt/data" match, and the longer one wins.
        QString prefix = root.endsWith('/') ? root : root + '/';
        if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size()) best = root;
    }
    return best;
}

void WorkingDirectoryDialog::setFolder(const QString& folder) {
    // Relative paths resolve against the process's current folder, and cleanPath drops ".", ".."
    // and trailing slashes, so the string comparisons in driveOf and fillFolderList match.
    folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // driveOf returns only a listed root or "/", which mountedDrives always lists, so the drive
    // list always has a matching entry.
    drives_->setCurrentText(driveOf(folder_));
    fillFolderList();
}

void WorkingDirectoryDialog::fillFolderList() {
    current_->setText(folder_);
    folders_->clear();
    // The folder's ancestors from the top, the folder itself, then its subfolders,
    // indented like a tree; activating an entry moves there.
    QStringList chain;
    // Walks up until the root or a failed cdUp, prepending each step. "/srv/a/b" gives ["/",
    // "/srv", "/srv/a", "/srv/a/b"].
    for (QDir d(folder_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& step : chain) {
        // The root's fileName is empty, so the root is shown by its full path.
        QString name = depth == 0 ? step : QFileInfo(step).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name);
        // Activation reads the full path from UserRole, because the shown text is indented and may
        // be only a name.
        item->setData(Qt::UserRole, step);
        folders_->addItem(item);
        // Only the folder itself is selected, never an ancestor.
        if (step == folder_) folders_->setCurrentItem(item);
        ++depth;
    }
    // Subfolders are sorted by name ignoring case. A folder that cannot be listed gives none, so
    // only its ancestors appear. After the loop, depth equals the chain length, so children are
    // indented one level below the folder.
    const QStringList children =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + child);
        item->setData(Qt::UserRole, QDir(folder_).filePath(child));
        folders_->addItem(item);
    }
}

void WorkingDirectoryDialog::chooseDrive(const QString& root) {
    QDir drive(root);
    // A refused drive sends the list to the program folder instead, so folder_ never points at it.
    if (!drive.exists() || !drive.isReadable()) {
        inform(this, "The drive is empty.");
        setFolder(toText(frontendProgramFolder()));
        return;
    }
    setFolder(root);
}

void WorkingDirectoryDialog::newFolder() {
    // open() returns at once and the dialog deletes itself on close. The folder change arrives
    // later from NewFolderDialog::accept.
    auto* create = new NewFolderDialog(*this, folder_);
    create->setAttribute(Qt::WA_DeleteOnClose);
    create->open();
}

void WorkingDirectoryDialog::accept() {
    // On a failed write the message is shown and the dialog stays open, so another folder can be
    // chosen.
    if (auto written = writeWorkingDirectory(toPath(folder_)); !written) {
        inform(this, QString::fromStdString(written.error()));
        return;
    }
    // The main window is shown only after the folder was saved, with a cleared title and the
    // folder in its status.
    QDialog::accept();
    main_.showMainWindow();
    main_.setTitle(QString());
    main_.setWorkingDirectoryStatus(folder_);
}

NewFolderDialog::NewFolderDialog(WorkingDirectoryDialog& owner, const QString& currentFolder)
    : QDialog(&owner), owner_(owner), folder_(currentFolder) {
    setObjectName("NewFolderFrm");
    setWindowTitle("Create Folder");
    setWindowFlags(kFixedDialog);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Current Folder:"));
    auto* shown = new QLabel(currentFolder);
    shown->setObjectName("LblCurFolder");
    layout->addWidget(shown);
    layout->addWidget(new QLabel("Name"));
    name_ = new QLineEdit;
    name_->setObjectName("txtName");
    name_->setMinimumWidth(300);
    layout->addWidget(name_);
    auto* ok = new QPushButton("OK");
    auto* cancel = new QPushButton("Cancel");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &NewFolderDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &NewFolderDialog::reject);
    setModal(true);
}

void NewFolderDialog::setName(const QString& name) { name_->setText(name); }

void NewFolderDialog::accept() {
    // A blank name, after trimming, does nothing and leaves the dialog open without a message.
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) return;
    QDir folder(folder_);
    // QDir::exists also matches a file of that name, so a file blocks the name too.
    if (folder.exists(name)) {
        inform(this, "The folder already exits in the specified directory.");
        return;
    }
    // A slash would make a nested path, and "." or ".." name the current folder or its parent, so
    // these are refused together with any mkdir failure.
    if (name.contains('/') || name == "." || name == ".." || !folder.mkdir(name)) {
        inform(this, "The folder \"" + name + "\" cannot be created in " + folder_ +
                         ": the name is not allowed or the folder is not writable.");
        return;
    }
    // The owner moves into the new folder before this dialog closes.
    owner_.setFolder(folder.filePath(name));
    QDialog::accept();
}

}  // namespace tarnova
