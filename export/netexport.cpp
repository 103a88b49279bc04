// netexport: writes a trained network (MLP, PLN or functional link weights file)
// as a dependency-free C99 file or a NumPy module whose predict gives the
// outputs of the kind's processing tool.
//
// Job file: weights file path, target language (c or python), output file path,
// and optionally a pattern file whose first rows the exported file checks itself
// on, then that file's desired-output switch (1, the default: N inputs and M
// desired outputs per pattern, as in a training file; any other value: inputs
// only). Flag 0 at start, -1 once the output file and result.txt are complete.
#include <cstdio>

#include "common/filecopy.h"
#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "export/network.h"
#include "export/outputfile.h"
#include "export/source.h"

namespace {

using namespace tarnova;
using namespace tarnova::netexport;

struct ExportJob {
    std::string weightsPath;
    Language language = Language::C;
    std::string outputPath;
    std::string dataPath;  // empty: no self-test rows
    bool dataHasTargets = true;
};

ExportJob readJob() {
    JobFile job = require(JobFile::open(jobFilePath()));
    ExportJob result;
    result.weightsPath = require(job.path("weights file path (field 1)"));
    result.language =
        require(parseLanguage(require(job.path("target language (field 2)")), job.name()));
    result.outputPath = require(job.path("output file path (field 3)"));
    if (!job.atEnd()) result.dataPath = require(job.path("self-test pattern file (field 4)"));
    if (!job.atEnd())
        result.dataHasTargets = require(job.integer("desired-output switch (field 5)")) == 1;
    return result;
}

void writeReport(const ExportJob& job, const LoadedNetwork& network, const SelfTest& selfTest) {
    OutputFile report = require(OutputFile::create(scratchPath("result.txt")));
    report.print("\tNetwork Export\n\n");
    report.print("\tWeights File Name:\t%s\n", job.weightsPath.c_str());
    report.print("\tNetwork:\t%s, N = %d, M = %d, %s\n", kindName(network.kind()), network.N,
                 network.M, network.sizeText().c_str());
    report.print("\tCRC-32 of the weights file:\t%08x\n", unsigned(network.checksum));
    report.print("\tLanguage:\t%s\n", job.language == Language::C ? "C" : "Python");
    report.print("\tOutput File Name:\t%s\n", job.outputPath.c_str());
    if (selfTest.empty()) {
        report.print("\tSelf-test:\tnone\n");
    } else {
        report.print("\tSelf-test:\t%zu rows of %s\n", selfTest.inputs.size(),
                     job.dataPath.c_str());
    }
    require(report.close());
}

int run() {
    requireFlagWritten(writeFlag(0));
    const ExportJob job = readJob();
    std::vector<std::filesystem::path> inputs = {job.weightsPath, jobFilePath(), flagFilePath(),
                                                 scratchPath("result.txt")};
    if (!job.dataPath.empty()) inputs.emplace_back(job.dataPath);
    require(refuseInputAsOutput(job.outputPath, inputs));

    const LoadedNetwork network = require(loadNetwork(job.weightsPath));
    const SelfTest selfTest =
        job.dataPath.empty() ? SelfTest{}
                             : require(readSelfTest(network, job.dataPath, job.dataHasTargets));
    require(writeWhole(job.outputPath,
                       exportSource(network, selfTest, fileNameOf(job.outputPath), job.language)));
    writeReport(job, network, selfTest);
    std::printf("Exported the %s network of %s (N = %d, M = %d, %s) to %s.\n",
                kindName(network.kind()), job.weightsPath.c_str(), network.N, network.M,
                network.sizeText().c_str(), job.outputPath.c_str());
    requireFlagWritten(writeFlag(-1));
    return 0;
}

}  // namespace

int main() { return runTool("netexport", run); }
