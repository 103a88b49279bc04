// The working directory and the copies of a run's results into it.
//
// The working directory is the first line of wkdir.txt in the scratch directory,
// read afresh for every copy, so a change of folder takes effect at once. A copy
// replaces a file of the same name whole or not at all (a failed copy leaves the
// earlier file as it was); scratch names are matched ignoring case (a tool
// may write "SomClust.wts" where the front end copies "somclust.wts"). Nothing
// fails silently: every copy that cannot be made comes back as a message.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "common/expected.h"

namespace tarnova {

struct ResultCopy {
    QString scratchName;  // e.g. "result.wts"
    QString fixedName;    // e.g. "\resultmlptrain.wts" (the leading "\" is optional)
};

// The working directory as wkdir.txt names it; a message when it is not set or
// is not an existing folder.
Expected<std::filesystem::path> workingDirectory();

// Replaces wkdir.txt with the one line naming `folder`.
Status writeWorkingDirectory(const std::filesystem::path& folder);

// Copies each scratch file into the working directory under its fixed name. The
// result holds one message per copy that failed (empty: all copied).
QStringList copyResults(const std::vector<ResultCopy>& copies);

// One copy under the same name for every file named on a line of the scratch file
// `listName` (the weights list of the piecewise linear network training tool). A
// missing list gives a copy of the list itself, so that its absence is reported.
std::vector<ResultCopy> copiesListedIn(const QString& listName);

// Saves `picture` as a PNG file through a file beside it that is renamed into
// place, so that a save that fails half-way leaves an earlier picture whole.
bool savePngWhole(const QImage& picture, const QString& file);

}  // namespace tarnova
