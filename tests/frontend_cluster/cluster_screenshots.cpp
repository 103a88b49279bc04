// Pictures of the live clustering plots with their data, for looking at them:
//   xvfb-run -a -s "-screen 0 1600x1000x24" cluster_screenshots <folder>
// Runs the real clustering tools on generated data (five blobs in four values
// per pattern, 20,000 patterns) in a throw-away scratch directory, and saves
// each plot window and the whole screen once its run is over.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/platform.h"
#include "frontend/dialogs/cluster/clustering.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"
#include "frontend/shell/prompts.h"
#include "frontend/shell/shellpaths.h"

using namespace tarnova;

namespace {

// Builds the text of a pattern file: one line per pattern, four values with four decimals
// separated by spaces. Pattern p sits around centre p % 5, so 20,000 patterns give 4,000 per blob,
// interleaved rather than grouped.
QByteArray blobs(int patterns) {
    const double centres[5][4] = {
        {-4, 0, 1, 0}, {0, 5, 0, 1}, {5, -1, 2, 0}, {1, -5, -1, 1}, {-3, -4, 0, -2}};
    QByteArray text;
    // A fixed seed gives the same data on every run.
    unsigned state = 12345;
    auto uniform = [&state] {
        state = state * 1103515245u + 12345u;
        // Bits 8 to 23 of the state, divided by 65536, give a value in [0, 1).
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    for (int p = 0; p < patterns; ++p) {
        const double* c = centres[p % 5];
        for (int a = 0; a < 4; ++a) {
            // A rough normal deviate: the sum of four uniform ones.
            const double spread = (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.2;
            text += QByteArray::number(c[a] + spread, 'f', 4) + (a < 3 ? " " : "\n");
        }
    }
    return text;
}

// One clock covers both waits, for the run and for the plot's data, so together they get at most
// two minutes. A run that shows no plot window is reported, and nothing is saved.
void runAndSave(ClusteringDialog& dialog, const QString& folder, const QString& name) {
    QElapsedTimer waited;
    waited.start();
    while (dialog.controls().state() != DialogState::Finished && waited.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* plot = dialog.plotWindow();
    if (!plot) {
        std::printf("%s: no plot window\n", qPrintable(name));
        return;
    }
    // Waiting stops once the sample arrives, or once the plot's message no longer starts with
    // "Reading", for example when the data cannot be read.
    while (!plot->sample() && plot->sampleMessage().startsWith("Reading") &&
           waited.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // A few more event passes let the plot draw its points before it is grabbed.
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
    plot->grab().save(folder + "/" + name + ".png");
    QApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + "-screen.png");
    std::printf("%s/%s.png  %dx%d  %s\n", qPrintable(folder), qPrintable(name), plot->width(),
                plot->height(), qPrintable(plot->sampleMessage()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = QDir(argc > 1 ? argv[1] : ".").absolutePath();
    QDir().mkpath(folder);
    QTemporaryDir root;
    const QString scratch = root.filePath("temp");
    const QString work = root.filePath("work");
    QDir().mkpath(scratch);
    QDir().mkpath(work);
    ::setenv("TARNOVA_SCRATCH", scratch.toLocal8Bit().constData(), 1);
    QFile wkdir(scratch + "/wkdir.txt");
    if (wkdir.open(QIODevice::WriteOnly)) wkdir.write(work.toLocal8Bit() + "\n");
    wkdir.close();
    const QString data = work + "/blobs.tra";
    QFile out(data);
    if (out.open(QIODevice::WriteOnly)) out.write(blobs(20000));
    out.close();
    setFrontendProgramFolder(toPath(TARNOVA_BIN_DIR));
    // Every confirmation is answered yes, so start() goes ahead without showing a question.
    prompts().ask = [](QWidget*, const QString&, const QString&) { return true; };

    Main main(tarnovaEdition());
    main.show();
    SomDialog som(main);
    som.fileBox()->setText(data);
    // Four values per pattern to match the data, eight centers, and 40 iterations.
    for (int i = 0; i < 4; ++i) som.list(i)->setEditText(QStringList{"4", "4", "8", "40"}[i]);
    som.start();
    runAndSave(som, folder, "Selforgplotfrm1");

    KmeansDialog kmeans(main);
    kmeans.fileBox()->setText(data);
    // K-means starts only after the map's run has ended and been saved, with five centers, one per
    // blob, and 12 iterations.
    for (int i = 0; i < 4; ++i) kmeans.list(i)->setEditText(QStringList{"4", "4", "5", "12"}[i]);
    kmeans.start();
    runAndSave(kmeans, folder, "KmeanGraph");
    return 0;
}
