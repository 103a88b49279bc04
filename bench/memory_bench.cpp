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

#include "bench/support.h"
#include "common/platform.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;

constexpr size_t kSmall = 10000, kLarge = 100000;
// Peaks within this many megabytes of each other count as flat: allocator and
// stdio pages differ a little from run to run.
constexpr double kFlatSlackMB = 2.0;

struct Run {
    int status = -1;
    double peakMB = 0.0;
};

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

// Runs `program` from the program folder with the scratch directory as working
// directory. `partner` is called every few milliseconds while it runs.
template <class Partner>
Run runProgram(const std::string& program, const fs::path& scratch, Partner&& partner) {
    const std::string path = (programFolder() / program).string();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(scratch.c_str()) != 0) ::_exit(127);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::setenv("TARNOVA_SCRATCH", scratch.c_str(), 1);
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), argv);
        ::_exit(127);
    }
    Run run;
    rusage usage{};
    int status = 0;
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0) return run;
        partner();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return run;
}

Run runProgram(const std::string& program, const fs::path& scratch) {
    return runProgram(program, scratch, [] {});
}

// mapgroup takes turns with the front end: hand the turn back whenever it has
// written 0 into the flag file.
Run runMapgroup(const fs::path& scratch) {
    const fs::path flag = scratch / "flag.txt";
    writeText(flag, "1");
    return runProgram("mapgroup", scratch, [&] {
        if (readText(flag) == "0") writeText(flag, "1");
    });
}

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
            run = runMapgroup(scratch);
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
