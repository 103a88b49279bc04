// Plays the front end's side of a clustering tool's turn-taking: 1 in the flag
// file before the tool starts, then each 0 the tool writes is taken (the display
// files are read) and acknowledged with 1, until the tool writes -1. Every wait
// is capped, so a tool that stops answering fails the test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/flagfile.h"
#include "tests/support/scratch.h"

namespace tarnova::testing {

struct Exchange {
    int handOvers = 0;              // 0s seen before the end
    bool finished = false;          // -1 seen
    std::vector<std::string> mse;   // the error file at each turn
    std::vector<std::string> plot;  // the coordinates file at each turn
    ProgramRun run;
};

class FrontEndPartner {
  public:
    FrontEndPartner(fs::path scratch, std::string mseFile, std::string plotFile)
        : scratch_(std::move(scratch)),
          mseFile_(std::move(mseFile)),
          plotFile_(std::move(plotFile)) {}

    // Runs `tool` in the scratch directory and takes turns with it. When
    // `acknowledgeFirst` is false, the flag file starts at 0 and the partner
    // checks that nothing is published before it writes its first 1.
    Exchange run(const std::string& tool, bool acknowledgeFirst = true) {
        const fs::path flag = scratch_ / "flag.txt";
        writeFlagTextTo(flag, acknowledgeFirst ? "1" : "0");
        Exchange exchange;
        std::atomic<bool> toolEnded{false};
        std::thread runner([&] {
            exchange.run = runProgram(tool, scratch_);
            toolEnded = true;
        });
        if (!acknowledgeFirst) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            publishedTooEarly_ = fs::exists(scratch_ / plotFile_) || readFlagFrom(flag) != 0;
            writeFlagTextTo(flag, "1");
        }
        const auto cap = std::chrono::seconds(60);
        for (;;) {
            // Wait for the tool to replace our 1 (or to end without doing so).
            const auto deadline = std::chrono::steady_clock::now() + cap;
            std::optional<int> value;
            for (;;) {
                value = readFlagFrom(flag);
                if (value && *value != 1) break;
                if (toolEnded || std::chrono::steady_clock::now() > deadline) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!value || *value == 1) break;  // the tool ended or hung without answering
            if (*value == -1) {
                exchange.finished = true;
                break;
            }
            if (*value != 0) break;
            ++exchange.handOvers;
            exchange.mse.push_back(readText(scratch_ / mseFile_));
            exchange.plot.push_back(readText(scratch_ / plotFile_));
            writeFlagTextTo(flag, "1");
        }
        runner.join();
        return exchange;
    }

    bool publishedTooEarly() const { return publishedTooEarly_; }

  private:
    fs::path scratch_;
    std::string mseFile_, plotFile_;
    bool publishedTooEarly_ = false;
};

}  // namespace tarnova::testing
