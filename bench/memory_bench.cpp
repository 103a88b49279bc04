// Peak memory of the streaming tools when the number of patterns grows tenfold.
// Runs the real programs (mlptrain, netapply, pwlfit, mapgroup) in a private
// scratch directory on 10,000 and on 100,000 generated patterns and reads each
// child's peak resident size from wait4. A tool that streams its patterns keeps
// the same peak, give or take the pages of its buffers.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/programrun.h"
#include "bench/support.h"
#include "common/platform.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;

constexpr size_t kSmall = 10000, kLarge = 100000;
// Peaks within this many megabytes of each other count as flat: allocator and
// stdio pages differ a little from run to run.
constexpr double kFlatSlackMB = 2.0;

struct Peaks {
    Run small, large;
};

Peaks measure(const WorkFolder& folder, const std::string& program) {
    Peaks peaks;
    for (size_t patterns : {kSmall, kLarge}) {
        const fs::path scratch = folder.file(program + "-" + std::to_string(patterns));
        fs::create_directories(scratch);
        fs::permissions(scratch, fs::perms::owner_all);
        const std::string data = folder.file("data-" + std::to_string(patterns) + ".tra").string();
        Run run;
        if (program == "mlptrain") {
            writeText(scratch / "temp.txt", data + "\n20\n3\n10\n2\n");
            run = runProgram("mlptrain", scratch);
        } else if (program == "netapply") {
            // The network of the small training run, applied to either file.
            fs::copy_file(folder.file("mlptrain-10000") / "result.wts", scratch / "net.wts");
            writeText(scratch / "temp.txt", data + "\n" + (scratch / "net.wts").string() + "\n1\n");
            run = runProgram("netapply", scratch);
        } else if (program == "pwlfit") {
            writeText(scratch / "temp.txt", data + "\n20\n3\n10\n1\n");
            run = runProgram("pwlfit", scratch);
        } else {
            writeText(scratch / "temp.txt", data + "\n23\n10\n50\n1\n");
            run = runTakingTurns("mapgroup", scratch);
        }
        (patterns == kSmall ? peaks.small : peaks.large) = run;
    }
    return peaks;
}

}  // namespace

int main() {
    WorkFolder folder("memory");
    for (size_t patterns : {kSmall, kLarge})
        writePatternFile(folder.file("data-" + std::to_string(patterns) + ".tra"), patterns, 20, 3);

    bool allFlat = true;
    for (const char* program : {"mlptrain", "netapply", "pwlfit", "mapgroup"}) {
        const Peaks peaks = measure(folder, program);
        const bool ran = peaks.small.status == 0 && peaks.large.status == 0;
        const bool flat = ran && peaks.large.peakMB <= peaks.small.peakMB + kFlatSlackMB;
        allFlat = allFlat && flat;
        const std::string verdict = !ran ? "FAILED (exit " + std::to_string(peaks.small.status) +
                                               ", " + std::to_string(peaks.large.status) + ")"
                                    : flat ? "flat"
                                           : "GROWS";
        printRow(std::string("peak memory ") + program + ", P = 10,000 -> 100,000",
                 peaks.small.peakMB, peaks.large.peakMB, "MB", verdict);
    }
    return allFlat ? 0 : 1;
}
