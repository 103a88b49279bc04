// Running a built program the way the front end does, for the benchmarks that
// measure whole programs: its peak memory and its CPU time (from wait4), and its
// duration.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "common/platform.h"

namespace tarnova::bench {

struct Run {
    int status = -1;
    double peakMB = 0.0;   // peak resident size of the program
    double seconds = 0.0;  // wall-clock time
    double cpuSeconds = 0.0;  // user and system time of the program
};

inline void writeText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// The first line of a text file (a flag value).
inline std::string readFirstLine(const fs::path& file) {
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
    const auto start = std::chrono::steady_clock::now();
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
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

inline Run runProgram(const std::string& program, const fs::path& scratch) {
    return runProgram(program, scratch, [] {});
}

// mapgroup and centroids take turns with the front end: hand the turn back
// whenever the program has written 0 into the flag file.
inline Run runTakingTurns(const std::string& program, const fs::path& scratch) {
    const fs::path flag = scratch / "flag.txt";
    writeText(flag, "1");
    return runProgram(program, scratch, [&] {
        if (readFirstLine(flag) == "0") writeText(flag, "1");
    });
}

}  // namespace tarnova::bench
