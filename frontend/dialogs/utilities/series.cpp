/*
 * Builds the dialog that turns a flat serial-data file into a training file through seriesfmt.exe.
 * It has two path fields, the second opened for writing, and two editable lists of 1 to 50, with
 * Help, Start and Cancel in a boxed frame. start reads the trimmed paths and leaves their checks
 * and the day counts to plan.check. It writes the paths and counts into the job text in a fixed
 * order and passes the storage path along to startRun.
 */
#include "frontend/dialogs/utilities/series.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tarnova {

SerialDataDialog::SerialDataDialog(Main& main)
    : UtilityDialog(main, "FormForSerialData", "Generate Training Data From Flat Serial Data"),
      series_(form::pathField(*this, form::kPatternFilter)),
      storage_(form::pathField(*this, form::kPatternFilter, 0, {}, FileRole::Write)),
      used_(form::numberList(1, 50)),
      forecast_(form::numberList(1, 50)) {
    series_.box->setObjectName("seriesFile");
    storage_.box->setObjectName("storageFile");
    storage_.browse->setObjectName("browseStorage");
    used_->setObjectName("daysUsed");
    forecast_->setObjectName("daysForecast");
    QPushButton* help = helpButton("\\DATA_TIME_HELP.TXT");
    QPushButton* start = button("Start");
    // Unlike the other dialogs this one keeps "Cancel", which only closes it.
    QPushButton* cancel = button("Cancel");

    auto* grid = new QGridLayout;
    form::addRow(grid, 0, "Flat Serial Data", series_);
    form::addRow(grid, 1, "File Name to Store Triaining Data", storage_);
    form::addRow(grid, 2, "How many days do you want to used for forcasting?", used_);
    form::addRow(grid, 3, "How many days do you want to forcast?", forecast_);
    QWidget* frame = layOut(grid, help, start, cancel, form::Frame::Box);

    // The whole frame is registered as one input and no cancel button is set on the controls,
    // unlike the pattern-file dialogs; layOut still makes Cancel answer Escape.
    controls().addInputs({frame});
    connect(start, &QPushButton::clicked, this, &SerialDataDialog::start);
    // Cancel brings the main window back before the dialog closes.
    connect(cancel, &QPushButton::clicked, this, [this] {
        mainWindow().showMainWindow();
        close();
    });
}

void SerialDataDialog::start() {
    const QString series = series_.box->text().trimmed();
    const QString storage = storage_.box->text().trimmed();
    RunPlan plan = form::utilityRun("\\seriesfmt.exe", 100, "temp.txt");
    // The paths are captured as they read now, but the lists are read when the check runs. An
    // empty series path fails first, then an empty storage path, then any day count that is not a
    // whole number.
    plan.check = [this, series, storage] {
        if (series.isEmpty()) return QString("You must input the Flat Data File  !");
        if (storage.isEmpty()) return QString("You must input the storage file Name!");
        if (!form::wholeNumber(used_) || !form::wholeNumber(forecast_))
            return QString("Please input the No. of days!");
        return QString();
    };
    // The job text is built before the check runs, so form::number is read even from a list the
    // check will refuse.
    plan.job = JobText()
                   .path(series)
                   .path(storage)
                   .integer(form::number(used_))
                   .integer(form::number(forecast_));
    plan.confirmation = "Are you sure you want to start testing?";
    form::showDataFile(plan, kFlatDataStatus, series, GraphButton::ShownDisabled);
    startRun(plan, {storage});
}

}  // namespace tarnova
