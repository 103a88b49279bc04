#include "cluster/clusterjob.h"

namespace tarnova::cluster {

namespace {

Status atLeastOne(int value, const char* field, const std::string& jobName) {
    if (value >= 1) return success();
    return Error{"The " + std::string(field) + " in the job file " + jobName + " is " +
                 std::to_string(value) + "; it must be at least 1."};
}

}  // namespace

Expected<ClusterJob> readClusterJob(JobFile& job) {
    ClusterJob result;
    auto source = job.path("pattern file path");
    if (!source) return Error{source.error()};
    result.source = *source;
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
    return result;
}

}  // namespace tarnova::cluster
