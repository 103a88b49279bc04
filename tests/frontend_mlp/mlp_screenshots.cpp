// Pictures of the MLP dialogs and the MSE plots, for looking at them:
//   xvfb-run -a -s "-screen 0 1600x1000x24" mlp_screenshots <folder>
// (or tests/frontend_mlp/screenshots.sh). Uses a throw-away scratch directory.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/dialogs/mlp/pruning.h"
#include "frontend/dialogs/registry.h"
#include "frontend/plots/mseplot.h"
#include "frontend/shell/edition.h"
#include "frontend/shell/mainwindow.h"

using namespace tarnova;

namespace {

// Replaces the whole of resultfordisplay.txt in the scratch folder, so the next MsePlotWindow is
// built while the file holds only this series. If the file cannot be opened, nothing is written
// and no error is reported.
void writeSeries(const QString& scratch, const QByteArray& text) {
    QFile out(scratch + "/resultfordisplay.txt");
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text);
}

// Shows the window and pumps the event loop twenty times so that layout and painting have settled
// before grab() renders it. The picture goes to folder/name.png, and one line with the path, the
// window title and the size is printed whether or not the save succeeded.
void save(QWidget* window, const QString& folder, const QString& name) {
    window->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QString file = folder + "/" + name + ".png";
    window->grab().save(file);
    std::printf("%s  \"%s\"  %dx%d\n", qPrintable(file), qPrintable(window->windowTitle()),
                window->width(), window->height());
}

// A rectangle dragged with the left button, as a person zooms.
void drag(QWidget* window, QPointF from, QPointF to) {
    // Each event carries the local point and its global position from mapToGlobal. sendEvent
    // delivers it at once, so the whole press, move and release has been handled before drag
    // returns.
    auto send = [window](QEvent::Type type, QPointF at, Qt::MouseButton button,
                         Qt::MouseButtons held) {
        QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // No button changes during the move, but the left one is still held, which makes the move part
    // of a drag.
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Looks the name up first as a line edit, then as a combo box. A name that matches neither is
// ignored silently, so a misspelt object name shows up only as an empty field in the picture.
void fill(QWidget* dialog, const char* name, const QString& text) {
    if (auto* box = dialog->findChild<QLineEdit*>(name))
        box->setText(text);
    else if (auto* list = dialog->findChild<QComboBox*>(name))
        list->setEditText(text);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With no argument the pictures go to the current directory. The path is made absolute so that
    // the printed file names are complete.
    const QString folder = QDir(argc > 1 ? argv[1] : ".").absolutePath();
    QDir().mkpath(folder);
    // The temporary directory is removed when root goes out of scope at the end of main. Its temp
    // subfolder is exported as TARNOVA_SCRATCH before Main is created.
    QTemporaryDir root;
    const QString scratch = root.filePath("temp");
    QDir().mkpath(scratch);
    ::setenv("TARNOVA_SCRATCH", scratch.toLocal8Bit().constData(), 1);

    Main main(tarnovaEdition());
    registerAllDialogs(main);
    main.show();
    // Real files, so that the boxes' counts show what they say of a file.
    const QString data = QString(EXAMPLES_DIR) + "/regression.tra";

    QWidget* training = main.openDialog("MlpOWO_HWO");
    fill(training, "DataForOWO_HWO", data);
    fill(training, "ComboForInput", "4");
    fill(training, "ComboForOutput", "3");
    fill(training, "ComboForHidden", "6");
    fill(training, "ComboForIteration", "20");
    save(training, folder, "MlpOWO_HWO");

    QWidget* sizing = main.openDialog("FormSizingMlp");
    fill(sizing, "TrainingFile", data);
    save(sizing, folder, "FormSizingMlp");

    // The cast is needed because SaveWeightsDialog is built from the pruning dialog itself, not
    // from a plain widget.
    auto* pruning = static_cast<MlpPruningDialog*>(main.openDialog("FormMLPPruning"));
    fill(pruning, "TrainingData", data);
    fill(pruning, "TrainedWeights", "/home/you/work/resultmlptrain.wts");
    save(pruning, folder, "FormMLPPruning");
    SaveWeightsDialog saveWeights(main, *pruning);
    fill(&saveWeights, "HiddenUnits", "4");
    save(&saveWeights, folder, "FormSaveWeights");

    QWidget* testing = main.openDialog("FormFornetscore");
    fill(testing, "TestingFile", QString(EXAMPLES_DIR) + "/regression.tes");
    save(testing, folder, "FormFornetscore");
    QWidget* processing = main.openDialog("FormFornetapply");
    fill(processing, "DesiredOutputs", "Yes");
    save(processing, folder, "FormFornetapply");

    QByteArray mse;
    // Builds a falling curve of 20 values: i = 0 gives 0.9 / 1 + 0.05 = 0.950000, and i = 19 gives
    // 0.9 / 20 + 0.05 = 0.095000.
    for (int i = 0; i < 20; ++i) mse += QByteArray::number(0.9 / (1 + i) + 0.05, 'f', 6) + "\n";
    writeSeries(scratch, mse);
    save(new MsePlotWindow(main, MsePlotWindow::Series::Iterations), folder, "graph");
    // This text alternates a whole number and an MSE, eight pairs with x from 0 to 10, for the
    // HiddenUnits series.
    writeSeries(scratch,
                "0\n0.900000\n1\n0.400000\n3\n0.210000\n4\n0.150000\n6\n0.120000\n"
                "7\n0.110000\n9\n0.104000\n10\n0.101000\n");
    save(new MsePlotWindow(main, MsePlotWindow::Series::HiddenUnits), folder, "mlpSizegraphFrm");
    // The second line does not parse as a number, which gives the picture of a window whose data
    // is unreadable.
    writeSeries(scratch, "0.5\nnot a number\n");
    save(new MsePlotWindow(main, MsePlotWindow::Series::Iterations), folder, "graph-unreadable");

    // A long run on a large window: as it opens, on decades, and zoomed into its tail.
    QByteArray longRun;
    for (int i = 0; i < 3000; ++i) {
        // The main curve falls from 0.804 at i = 0 towards 0.004, since 0.8 * exp(-2999 / 250) is
        // about 5e-6. The wobble adds a sine with a period of about 44 iterations whose amplitude
        // shrinks from 0.02 to about 0.0007.
        const double wobble = 0.02 * std::exp(-i / 900.0) * std::sin(i / 7.0);
        longRun += QByteArray::number(0.004 + 0.8 * std::exp(-i / 250.0) + wobble, 'f', 6) + "\n";
    }
    writeSeries(scratch, longRun);
    auto* long3000 = new MsePlotWindow(main, MsePlotWindow::Series::Iterations);
    long3000->resize(1500, 900);
    save(long3000, folder, "graph-3000");
    // Log scale is switched off again before the drag so that the zoom rectangle is mapped through
    // the linear axes.
    long3000->logScaleBox()->setChecked(true);
    save(long3000, folder, "graph-3000-log");
    long3000->logScaleBox()->setChecked(false);
    // The drag spans iterations 1500 to 3000 and MSE 0.03 down to 0, which frames the flat tail
    // near 0.004. The pixel positions come from the window's own axis mapping, so the rectangle
    // follows its current size.
    const plots::MseView& view = long3000->view();
    drag(long3000, QPointF(view.x.toPixel(1500), view.y.toPixel(0.03)),
         QPointF(view.x.toPixel(3000), view.y.toPixel(0)));
    save(long3000, folder, "graph-3000-zoomed");

    // These captions are set on Main before the last window is built, so the pruning plot is drawn
    // with them although its series kind is Iterations.
    main.setMsePlotCaptions({"MLP Pruning MSE vs No of Basis Function", "MSE",
                             "No of Basis Function", 0, "Hidden units"});
    writeSeries(scratch, "0.900000\n0.410000\n0.230000\n0.150000\n0.120000\n0.110000\n");
    save(new MsePlotWindow(main, MsePlotWindow::Series::Iterations), folder, "graph-pruning");
    return 0;
}
