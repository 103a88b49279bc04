/*
 * Writes the live plot's small text files; each function returns the failure to create the file,
 * or else the status of closing it.
 */
#include "cluster/display.h"

#include "common/tool.h"

namespace tarnova::cluster {

Status writeValueFile(const std::filesystem::path& file, const char* format, double value) {
    auto out = OutputFile::create(file);
    if (!out) return Error{out.error()};
    // The format must take exactly one double.
    out->print(format, value);
    return out->close();
}

Status writePlotPoints(const std::filesystem::path& file,
                       const std::vector<std::pair<double, double>>& points) {
    auto out = OutputFile::create(file);
    if (!out) return Error{out.error()};
    for (const auto& [first, second] : points) out->print("%lf\n%lf\n", first, second);
    return out->close();
}

}  // namespace tarnova::cluster
