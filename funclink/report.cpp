/*
 * Writes the shared three-line report (pattern file, degree, total error printed with %f) and
 * returns the result of closing the file.
 */
#include "funclink/report.h"

#include "funclink/network.h"

namespace tarnova::funclink {

Status writeErrorReport(const std::filesystem::path& file, const std::string& patternFile,
                        int degree, double totalError) {
    auto report = replaceForAppending(file);
    if (!report) return Error{report.error()};
    report->print("%s\n", patternFile.c_str());
    report->print("The degree of the Network is: %d\n", degree);
    report->print("Total MSE : %f", totalError);
    return report->close();
}

}  // namespace tarnova::funclink
