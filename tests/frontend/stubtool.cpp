// A stand-in tool for the launch machinery's tests. Its job file says what to do:
//
//   end V [P1 P2 ...]   write the progress values P, then V, with a report and a
//                       weights file; exit 0
//   crash               print an error and abort
//   quit                print an error and exit 2 without an end value
//   hang                never finish (gives up after a minute)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"

using namespace std::chrono_literals;

int main() {
    std::ifstream job(tarnova::jobFilePath());
    std::string command;
    job >> command;
    if (command == "crash") {
        std::fprintf(stderr, "stubtool: the weights file is damaged\n");
        std::fflush(stderr);
        std::abort();
    }
    if (command == "quit") {
        std::fprintf(stderr, "stubtool: cannot open the pattern file /nowhere/data.tra\n");
        return 2;
    }
    if (command == "hang") {
        std::this_thread::sleep_for(60s);
        return 3;
    }
    if (command != "end") {
        std::fprintf(stderr, "stubtool: unknown command '%s'\n", command.c_str());
        return 4;
    }
    int end = 0;
    job >> end;
    std::vector<int> steps;
    for (int value; job >> value;) steps.push_back(value);
    for (int value : steps) {
        tarnova::writeFlag(value);
        std::this_thread::sleep_for(60ms);
    }
    std::ofstream(tarnova::scratchPath("result.txt")) << "stub report\n";
    std::ofstream(tarnova::scratchPath("Result.WTS")) << "stub weights\n";
    tarnova::writeFlagSpaced(end);
    return 0;
}
