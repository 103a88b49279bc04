// centroids: k-means clustering of a pattern file, in turns with the front end's
// live plot exactly as mapgroup takes them: per iteration the error as the first
// line of resultkmse.txt and two plotting coordinates per cluster in
// resultkmean1.txt, then 0; at the end the report resultclust.txt and the center
// file centroidscenter.wts, a last wait, and -1.
#include <cstdio>
#include <vector>

#include "cluster/centerfile.h"
#include "cluster/centers.h"
#include "cluster/clusterdata.h"
#include "cluster/clusterjob.h"
#include "cluster/display.h"
#include "cluster/kmeans.h"
#include "cluster/turns.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"

using namespace tarnova;
using namespace tarnova::cluster;

int main() {
    return runTool("centroids", [] {
        auto jobFile = require(JobFile::open(jobFilePath()));
        const ClusterJob job = require(readClusterJob(jobFile));

        clearTerminal();
        ClusterData data = require(loadClusterData(job, scratchPath("centroids.tmp")));
        std::printf("The rank = %3d\n", int(data.basis.rank));
        Centers centers =
            require(initialKMeansCenters(data.copy, size_t(job.clustered), size_t(job.clusters)));

        const PartnerTurns turns;
        std::vector<double> errors;
        KMeansStep step;
        for (int s = 0; s < job.iterations; ++s) {
            step = require(kmeansIteration(centers, data.copy));
            // The live plot waits for a first error other than 0 and would never
            // start.
            if (s == 0 && step.mse == 0.0) {
                fail(
                    "Every vector already lies on one of the first centers, so the error is 0 "
                    "from the start: choose fewer clusters than the data has distinct vectors.");
            }
            errors.push_back(step.mse);
            const auto points = projectCenters(centers, data.basis);
            require(turns.awaitTurn());
            std::printf("\nIteration %d: MSE %f", s + 1, step.mse);
            std::fflush(stdout);
            // Full precision: a small error written as 0.000000 would stall the plot.
            require(writeValueFile(scratchPath("resultkmse.txt"), "%.9g\n", step.mse));
            require(writePlotPoints(scratchPath("resultkmean1.txt"), points));
            require(turns.handOver());
        }
        require(writeKMeansReport(scratchPath("resultclust.txt"), job, data.copy.patterns(), errors,
                                  step, centers));
        require(writeCenterFile(scratchPath("centroidscenter.wts"),
                                {job.source, job.valuesPerPattern, kKMeansMarker, centers}));
        require(turns.awaitTurn());
        require(turns.finish());
        std::printf("\n");
        return 0;
    });
}
