/*
 * Reads a clustering job's pattern path and its four integer fields, then checks them. It rejects
 * any value below 1, a D above E, and a K whose centers would take more than 1 GiB. Each check
 * returns the first error it meets, worded with the job file's name.
 */
#include "cluster/clusterjob.h"

namespace tarnova::cluster {

namespace {

Status atLeastOne(int value, const char* field, const std::string& jobName) {
    if (value >= 1) return success();
    return Error{"The " + std::string(field) + " in the job file " + jobName + " is " +
                 std::to_string(value) + "; it must be at least 1."};
}

// The centers live in memory and are swept for every pattern; a K that needs
// more than this is a slip of the keyboard, not a clustering.
constexpr double kMaxCenterBytes = 1024.0 * 1024.0 * 1024.0;

Status centersFitInMemory(const ClusterJob& job, const std::string& jobName) {
    // This is computed in double so that K * D cannot overflow an int; K = 1,000,000 and D = 200
    // need 1.6e9 bytes, which is above the limit and is reported as 1525 MB.
    double bytes = double(job.clusters) * double(job.clustered) * sizeof(double);
    if (bytes <= kMaxCenterBytes) return success();
    return Error{"The number of clusters K (" + std::to_string(job.clusters) +
                 ") in the job file " + jobName + " needs " +
                 std::to_string(long(bytes / 1048576.0)) +
                 " MB for its centers; at most 1024 MB are allowed."};
}

}  // namespace

Expected<ClusterJob> readClusterJob(JobFile& job) {
    ClusterJob result;
    auto source = job.path("pattern file path");
    if (!source) return Error{source.error()};
    result.source = *source;
    // Each entry points into result, so the loop stores every checked value straight into its
    // field, in the order E, D, K, T.
    struct Field {
        int* value;
        const char* name;
    } fields[] = {{&result.valuesPerPattern, "number of elements per vector E"},
                  {&result.clustered, "number of elements to be clustered D"},
                  {&result.clusters, "number of clusters K"},
                  {&result.iterations, "number of iterations T"}};
    for (const Field& field : fields) {
        auto value = job.integer(field.name);
        if (!value) return Error{value.error()};
        if (auto checked = atLeastOne(*value, field.name, job.name()); !checked)
            return Error{checked.error()};
        *field.value = *value;
    }
    if (result.clustered > result.valuesPerPattern) {
        return Error{"The number of elements to be clustered D (" +
                     std::to_string(result.clustered) + ") in the job file " + job.name() +
                     " is more than the number of elements per vector E (" +
                     std::to_string(result.valuesPerPattern) + ")."};
    }
    // This runs last, once K and D are known to be at least 1.
    if (auto fits = centersFitInMemory(result, job.name()); !fits) return Error{fits.error()};
    return result;
}

}  // namespace tarnova::cluster
