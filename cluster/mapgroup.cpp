// mapgroup: self-organizing map clustering of a pattern file, in turns with the
// front end's live plot. After each iteration it waits for the front end's
// non-zero flag value, publishes the iteration's error and center coordinates,
// and writes 0; at the end it writes SomClust.wts, waits once more and writes -1.
#include <cstdio>

#include "cluster/centerfile.h"
#include "cluster/centers.h"
#include "cluster/clusterdata.h"
#include "cluster/clusterjob.h"
#include "cluster/display.h"
#include "cluster/som.h"
#include "cluster/turns.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/random.h"
#include "common/tool.h"

using namespace tarnova;
using namespace tarnova::cluster;

int main() {
    return runTool("mapgroup", [] {
        auto jobFile = require(JobFile::open(jobFilePath()));
        const ClusterJob job = require(readClusterJob(jobFile));

        clearTerminal();
        ClusterData data = require(loadClusterData(job, scratchPath("tempfile.tmp")));
        std::printf("The rank = %3d\n", int(data.basis.rank));
        UniformGenerator uniform = trainingGenerator();
        Centers centers = initialSomCenters(data.mean, data.sd, size_t(job.clusters), uniform);
        const SomSchedule schedule = somSchedule(data.copy.patterns(), job.iterations);

        require(require(OutputFile::create(scratchPath("resultfordisplay1.txt"))).close());
        auto log = require(OutputFile::create(scratchPath("resultfordisplay3.txt")));
        const PartnerTurns turns;
        for (int s = 0; s < job.iterations; ++s) {
            const double error = require(somIteration(centers, data.copy, schedule, s));
            const auto points = projectCenters(centers, data.basis);
            // The front end may still be drawing the previous iteration.
            require(turns.awaitTurn());
            std::printf("\ntotalnerror:%f", error);
            std::fflush(stdout);
            log.print("Error in %d Iteration is %lf\n", s + 1, error);
            std::fflush(log.get());
            require(writeValueFile(scratchPath("resultfordisplay1.txt"), "%f\n", error));
            require(writePlotPoints(scratchPath("resultfordisplay2.txt"), points));
            require(turns.handOver());
        }
        require(log.close());
        require(writeCenterFile(scratchPath("SomClust.wts"),
                                {job.source, job.valuesPerPattern, kSomMarker, centers}));
        require(turns.awaitTurn());
        require(turns.finish());
        std::printf("\n");
        return 0;
    });
}
