/*
 * Rejects an output path that names the same file as any job input, so the export cannot overwrite
 * what it reads.
 */
#include "export/outputfile.h"

namespace tarnova::netexport {

namespace fs = std::filesystem;

Status refuseInputAsOutput(const fs::path& output, const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        std::error_code error;
        // With the error_code form, a path that does not exist compares unequal instead of
        // throwing.
        if (fs::equivalent(output, input, error)) {
            return Error{"The output file " + output.string() + " is the input file " +
                         input.string() + "; choose another name for the exported file."};
        }
    }
    return success();
}

}  // namespace tarnova::netexport
