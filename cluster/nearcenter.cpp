// nearcenter: assigns every vector of the pattern file named in a cluster-center
// file to its nearest center and writes resultclass.txt. Ends with "-1 " in the
// flag file.
#include <cstdio>

#include "cluster/centerfile.h"
#include "cluster/classify.h"
#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"

using namespace tarnova;
using namespace tarnova::cluster;

int main() {
    return runTool("nearcenter", [] {
        auto job = require(JobFile::open(jobFilePath()));
        const std::string centerFile = require(job.path("cluster-center file path"));
        const CenterFile centers = require(readCenterFile(centerFile));

        const auto done = require(classifyVectors(centers, scratchPath("resultclass.txt")));
        if (done.numbersLeftOver > 0) {
            std::printf(
                "Note: the last %zu number(s) of %s do not make a whole vector and are "
                "not classified.\n",
                done.numbersLeftOver, centers.source.c_str());
        }
        std::printf("%zu vectors classified into %zu clusters.\n", done.vectors,
                    centers.centers.count);
        requireFlagWritten(writeFlagSpaced(-1));
        return 0;
    });
}
