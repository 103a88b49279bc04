// A tour of the window program on the example files, for looking at its windows
// at a given screen size:
//   xvfb-run -a -s "-screen 0 1600x1000x24" tour_screenshots <folder>
// (or scripts/screenshots.sh, which takes every size). Runs the real tools in a
// throw-away scratch and working directory; every question is answered "Yes" and
// every message is printed instead of shown. Saves the whole screen at each stop:
//   progress.png      MLP training under way, with its progress window
//   main-report.png   the main window with the training report
//   mse-plot.png      "Show Graph": the MSE of 3000 iterations
//   diagnostics.png   "Diagnostics" after processing the test file
//   import-data.png   "Import Data..." with a comma-separated file
//   cluster-plot.png  the live SOM plot with its data, once the run is over
//   kmeans-plot.png   the live K-means plot likewise
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "common/platform.h"
#include "frontend/dialogs/cluster/clustering.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/clusterplotwindow.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/launch.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"
#include "frontend/shell/tooldialog.h"

using namespace tarnova;

namespace {

QString pictures;
int failures = 0;

void settle(int ms = 300) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void snap(const QString& name) {
    settle();
    const QString file = pictures + "/" + name + ".png";
    if (!QApplication::primaryScreen()->grabWindow(0).save(file)) {
        std::printf("cannot save %s\n", qPrintable(file));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(file));
}

template <class T>
T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (!found) qFatal("%s has no control %s", qPrintable(window->objectName()), name);
    return found;
}

QPushButton* buttonCaptioned(QWidget* window, const QString& caption) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    qFatal("%s has no button %s", qPrintable(window->objectName()), qPrintable(caption));
}

// Starts the dialog's run and waits for its end (two minutes at most); `during`
// is called once, a second after the start.
bool runToEnd(ToolDialog* dialog, const std::function<void()>& during = {}) {
    bool over = false;
    RunOutcome outcome = RunOutcome::Invalid;
    QObject::connect(&dialog->run(), &ToolRun::done, dialog, [&](RunOutcome o, int) {
        over = true;
        outcome = o;
    });
    buttonCaptioned(dialog, "Start")->click();
    QElapsedTimer clock;
    clock.start();
    bool called = !during;
    while (!over && clock.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!called && clock.elapsed() > 1000) {
            called = true;
            during();
        }
    }
    if (outcome != RunOutcome::Ended) {
        std::printf("%s did not end well\n", qPrintable(dialog->objectName()));
        ++failures;
        return false;
    }
    return true;
}

// Runs a clustering dialog with its live plot to the end and takes the picture
// once the data is drawn.
template <class Dialog>
void liveRun(Dialog* dialog, const QString& data, const QStringList& numbers, const QString& name) {
    dialog->fileBox()->setText(data);
    for (int i = 0; i < 4; ++i) dialog->list(i)->setEditText(numbers[i]);
    dialog->start();
    QElapsedTimer clock;
    clock.start();
    while (dialog->controls().state() != DialogState::Finished && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* plot = dialog->plotWindow();
    if (!plot) {
        std::printf("%s: the run showed no plot\n", qPrintable(name));
        ++failures;
        return;
    }
    while (!plot->sample() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    snap(name);
}

void writeText(const QString& file, const QByteArray& text) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pictures = QDir(argc > 1 ? argv[1] : ".").absolutePath();
    QDir().mkpath(pictures);
    QTemporaryDir root;
    const QString scratch = root.filePath("temp");
    const QString work = root.filePath("my data");
    QDir().mkpath(scratch);
    QDir().mkpath(work);
    ::setenv("TARNOVA_SCRATCH", scratch.toLocal8Bit().constData(), 1);
    writeText(scratch + "/wkdir.txt", work.toLocal8Bit() + "\n");
    for (const char* name : {"regression.tra", "regression.tes", "clusters.tra"})
        QFile::copy(QString(EXAMPLES_DIR) + "/" + name, work + "/" + name);
    setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR));
    prompts().ask = [](QWidget*, const QString&, const QString&) { return true; };
    prompts().inform = [](QWidget*, const QString& title, const QString& text) {
        std::printf("message \"%s\": %s\n", qPrintable(title), qPrintable(text));
    };

    Main main(tarnovaEdition());
    registerAllDialogs(main);
    main.setGeometry(QApplication::primaryScreen()->availableGeometry());
    main.show();
    main.setWorkingDirectoryStatus(work);

    auto* training = qobject_cast<ToolDialog*>(main.openDialog("MlpOWO_HWO"));
    child<QLineEdit>(training, "DataForOWO_HWO")->setText(work + "/regression.tra");
    child<QComboBox>(training, "ComboForInput")->setEditText("4");
    child<QComboBox>(training, "ComboForOutput")->setEditText("3");
    child<QComboBox>(training, "ComboForHidden")->setEditText("8");
    child<QComboBox>(training, "ComboForIteration")->setEditText("3000");
    if (runToEnd(training, [] { snap("progress"); })) {
        buttonCaptioned(training, "Close")->click();
        snap("main-report");
        main.showGraph();
        snap("mse-plot");
        if (auto* plot = main.findChild<QWidget*>("graph")) plot->close();
    }

    auto* processing = qobject_cast<ToolDialog*>(main.openDialog("FormFornetapply"));
    child<QLineEdit>(processing, "InputFile")->setText(work + "/regression.tes");
    child<QLineEdit>(processing, "WeightsFile")->setText(work + "/resultmlptrain.wts");
    child<QComboBox>(processing, "DesiredOutputs")->setEditText("Yes");
    if (runToEnd(processing)) {
        processing->close();
        main.showDiagnostics();
        snap("diagnostics");
        if (QWidget* window = main.diagnosticsWindow()) window->close();
    }

    writeText(work + "/plant.csv",
              "temperature,pressure,flow,yield\n"
              "21.5,1.013,3.2,0.81\n22.0,1.020,3.1,0.79\n23.4,1.009,3.6,0.84\n"
              "19.8,1.015,2.9,0.77\n20.6,1.011,3.3,0.80\n24.1,1.018,3.8,0.86\n");
    QWidget* import = main.openDialog("FormForImport");
    child<QLineEdit>(import, "inputFile")->setText(work + "/plant.csv");
    snap("import-data");
    import->close();

    auto* som = static_cast<SomDialog*>(main.openDialog("Selforgfrm"));
    liveRun(som, work + "/clusters.tra", {"2", "2", "5", "60"}, "cluster-plot");
    som->plotWindow()->close();
    auto* kmeans = static_cast<KmeansDialog*>(main.openDialog("Kmean"));
    liveRun(kmeans, work + "/clusters.tra", {"2", "2", "5", "20"}, "kmeans-plot");
    return failures == 0 ? 0 : 1;
}
