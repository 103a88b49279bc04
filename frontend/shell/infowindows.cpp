/*
 * Builds the splash screen and the About, contact and authors windows from fixed texts and the
 * running edition's title. Every dialog is parented to the main window and deletes itself when
 * closed, so each call makes a fresh window. The About box's OK button also asks the main window
 * to show itself. Its System Info button reports what systemInformation() finds.
 */
#include "frontend/shell/infowindows.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"

#ifndef TARNOVA_VERSION
// Without a version from the build, versionText() reads "Version 0.0.0".
#define TARNOVA_VERSION "0.0.0"
#endif

namespace tarnova {

namespace {

// Each caption is a separate centred label in bold Times New Roman at the given point size. Qt
// substitutes a similar font where that one is not installed.
QLabel* titleLabel(const QString& text, int points) {
    auto* label = new QLabel(text);
    label->setFont(QFont("Times New Roman", points, QFont::Bold));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

const char* kAboutText =
    "A toolkit for designing, training, testing and applying neural networks on "
    "numeric pattern data: multilayer perceptrons (OWO-HWO training, size prediction, "
    "pruning), piecewise linear networks, functional link networks, self-organizing "
    "map and K-means clustering, Karhunen-Loeve compression, feature selection and "
    "data utilities. Every method is a small console program; this window runs them.";

const char* kContactText =
    "Questions, bug reports and ideas are welcome.\n\n"
    "Report a problem through the issue tracker of the repository this copy of Tarnova "
    "was built from, or ask the person who installed it for you.\n\n"
    "When you report a problem, please include:\n"
    "  - the menu command and the values you entered,\n"
    "  - the job file temp.txt and the flag file flag.txt from the scratch directory,\n"
    "  - the message the program showed (it includes the tool's error output),\n"
    "  - a small pattern file that shows the problem, if you can share one.";

const char* kAuthorsText =
    "Tarnova is written and maintained by the Tarnova developers:\n\n"
    "  Tool protocol, pattern files and generators\n"
    "  Multilayer perceptron tools (training, testing, processing, pruning)\n"
    "  Piecewise linear network tools and MLP size prediction\n"
    "  Functional link network tools\n"
    "  Clustering, vector classification and KLT tools\n"
    "  Histogram and data utilities\n"
    "  The window program: main window, dialogs and plots\n\n"
    "Each part is tested on its own; the window program runs the same tools you can "
    "run from a console.";

// The text is read-only, so it can be selected and copied but not changed. The Close button closes
// the window, and its WA_DeleteOnClose attribute then deletes it.
QDialog* fixedTextWindow(Main& main, const QString& objectName, const QString& caption,
                         const QString& text) {
    auto* window = new QDialog(&main);
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    auto* box = new QPlainTextEdit(text);
    box->setReadOnly(true);
    box->setMinimumSize(460, 240);
    layout->addWidget(box);
    auto* close = new QPushButton("Close");
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    return window;
}

}  // namespace

QString versionText() { return QString("Version ") + TARNOVA_VERSION; }

// Each value that comes back empty is left out. When a single line or none remains, the result is
// empty and the About box shows its own notice instead.
QString systemInformation() {
    QStringList lines;
    auto add = [&lines](const QString& name, const QString& value) {
        if (!value.isEmpty()) lines << name + ": " + value;
    };
    add("Operating system", QSysInfo::prettyProductName());
    add("Kernel", QSysInfo::kernelType() + " " + QSysInfo::kernelVersion());
    add("Processor architecture", QSysInfo::currentCpuArchitecture());
    add("Host name", QSysInfo::machineHostName());
    add("Qt version", QString::fromLatin1(qVersion()));
    return lines.size() > 1 ? lines.join('\n') : QString();
}

// The splash does not close itself: it only emits dismissed(), and whoever listens decides what
// happens.
SplashWindow::SplashWindow(const QString& programTitle) {
    setObjectName("frmSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(titleLabel(programTitle, 28));
    layout->addWidget(titleLabel("Neural network tools for numeric pattern data", 12));
    layout->addSpacing(20);
    layout->addWidget(titleLabel(versionText(), 12));
    auto* frame = new QLabel;
    frame->setFrameShape(QFrame::HLine);
    layout->addWidget(frame);
    layout->addWidget(titleLabel("Preparing the scratch directory...", 10));
    resize(520, 300);
}

// Every key or mouse press emits dismissed() again, so a listener may see it more than once. The
// event's details are ignored.
void SplashWindow::keyPressEvent(QKeyEvent*) { emit dismissed(); }
void SplashWindow::mousePressEvent(QMouseEvent*) { emit dismissed(); }

QDialog* makeAboutBox(Main& main) {
    // The title comes from the main window's edition, so each build shows its own program title.
    const QString program = main.edition().programTitle;
    auto* box = new QDialog(&main);
    box->setObjectName("frmAbout");
    box->setWindowTitle("About " + program);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(titleLabel(program, 20));
    layout->addWidget(titleLabel(versionText(), 11));
    auto* about = new QLabel(kAboutText);
    about->setWordWrap(true);
    about->setMinimumWidth(420);
    layout->addWidget(about);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK");
    auto* info = new QPushButton("&System Info...");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(info);
    layout->addLayout(buttons);
    // The lambda holds a reference to main, which as the box's parent outlives it. The box closes,
    // and so is deleted, before the main window is shown.
    QObject::connect(ok, &QPushButton::clicked, box, [box, &main] {
        box->close();
        main.showMainWindow();
    });
    QObject::connect(info, &QPushButton::clicked, box, [box] {
        // The information is gathered anew on each click. When it is empty, a fixed notice takes
        // its place.
        QString text = systemInformation();
        inform(box, text.isEmpty() ? "System Information Is Unavailable At This Time" : text,
               "System Information");
    });
    return box;
}

QDialog* makeContactWindow(Main& main) {
    return fixedTextWindow(main, "frmContact", "Contact Us", kContactText);
}

QDialog* makeAuthorsWindow(Main& main) {
    return fixedTextWindow(main, "frmAuthors", "Software Authors", kAuthorsText);
}

}  // namespace tarnova
