/*
 * Collects a flat series file, a storage file and two day counts, and on Start runs seriesfmt with
 * those four values as its job. The constructor lays the fields out in a framed grid, hands the
 * frame to controls() and wires Start and Cancel. start() builds a RunPlan from the field contents
 * and passes it to startRun. The plan's check lambda holds the validation, and its job carries the
 * two paths followed by the two counts.
 */
#include "frontend/dialogs/utility_series.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/dialogs/utility_common.h"

namespace tarnova {

// used_ and forecast_ both come from numberList(50). start() reads them back only through
// wholeNumber and listNumber.
SerialDataDialog::SerialDataDialog(Main& main)
    : UtilityDialog(main, "FormForSerialData", "Generate Training Data From Flat Serial Data"),
      series_(new QLineEdit),
      storage_(new QLineEdit),
      used_(numberList(50)),
      forecast_(numberList(50)) {
    series_->setObjectName("seriesFile");
    storage_->setObjectName("storageFile");
    used_->setObjectName("daysUsed");
    forecast_->setObjectName("daysForecast");
    series_->setMinimumWidth(320);
    QPushButton* browseSeries = browseButton(series_, kUtilityFilter);
    QPushButton* browseStorage = browseButton(storage_, kUtilityFilter);
    browseStorage->setObjectName("browseStorage");
    QPushButton* help = helpButton("\\DATA_TIME_HELP.TXT");
    QPushButton* start = button("Start");
    // Unlike the other dialogs this one keeps "Cancel", which only closes it.
    QPushButton* cancel = button("Cancel");
    setCancel(cancel);

    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout;
    addRow(grid, 0, fieldLabel("Flat Serial Data"), series_, browseSeries);
    addRow(grid, 1, fieldLabel("File Name to Store Triaining Data"), storage_, browseStorage);
    addRow(grid, 2, fieldLabel("How many days do you want to used for forcasting?"), used_);
    addRow(grid, 3, fieldLabel("How many days do you want to forcast?"), forecast_);
    auto* buttons = buttonRow(help, {start, cancel});
    auto* inside = new QVBoxLayout(frame);
    inside->addLayout(grid);
    inside->addLayout(buttons);
    auto* layout = new QVBoxLayout;
    layout->addWidget(frame);
    setFixedLayout(layout);

    controls().addInputs({frame});
    connect(start, &QPushButton::clicked, this, &SerialDataDialog::start);
    // Cancel shows the main window again before closing. Unlike SplitDialog, it is not also given
    // to controls().setCancelButton.
    connect(cancel, &QPushButton::clicked, this, [this] {
        mainWindow().showMainWindow();
        close();
    });
}

void SerialDataDialog::start() {
    // The fields are trimmed once, here, and captured by value. Edits made after Start do not
    // change this run's check, job or end status.
    const QString series = series_->text().trimmed();
    const QString storage = storage_->text().trimmed();
    RunPlan plan;
    plan.program = "\\seriesfmt.exe";
    plan.deleteJobFile = true;
    // Returns the first failing message, or an empty QString when every test passes. The order is
    // series file, storage file, then both day counts.
    plan.check = [this, series, storage] {
        if (series.isEmpty()) return QString("You must input the Flat Data File  !");
        if (storage.isEmpty()) return QString("You must input the storage file Name!");
        // One combined test covers both lists. An unusable entry in either, for example an empty
        // forecast_, gives the same days message.
        if (!wholeNumber(used_) || !wholeNumber(forecast_))
            return QString("Please input the No. of days!");
        return QString();
    };
    // The job, including both listNumber values, is built here when start() runs, before and
    // regardless of whether check later passes.
    plan.job = JobText()
                   .path(series)
                   .path(storage)
                   .integer(listNumber(used_))
                   .integer(listNumber(forecast_));
    plan.confirmation = "Are you sure you want to start testing?";
    plan.hourglass = true;
    plan.wait = WaitKind::Blocking;
    plan.intervalMs = 100;
    plan.atEnd.statusPrefix = "Flat Data is:  ";
    // The end status names the flat series file, not the storage file just written.
    plan.atEnd.dataPath = series;
    plan.atEnd.graph = GraphButton::ShownDisabled;
    plan.atEnd.report = "temp.txt";
    plan.atEnd.deleteFlag = true;
    // The dialog stays on screen whatever startRun returns, unlike SplitDialog, which hides on
    // success.
    startRun(plan);
}

}  // namespace tarnova
