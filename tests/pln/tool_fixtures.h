// Running the PLN tools in a private scratch directory with every flag value
// they write recorded.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

#ifndef PLN_FLAG_RECORDER
#error "tool tests need PLN_FLAG_RECORDER, the library that records flag values"
#endif

namespace tarnova::pln::testing {

class PlnToolTest : public tarnova::testing::ScratchTest {
  protected:
    // Runs `tool` with `job` as its job file; the flag file then holds every value
    // the tool wrote, one per line.
    tarnova::testing::ProgramRun runTool(const std::string& tool, const std::string& job) {
        tarnova::testing::writeText(scratch("temp.txt"), job);
        std::filesystem::remove(scratch("flag.txt"));
        ::setenv("LD_PRELOAD", PLN_FLAG_RECORDER, 1);
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        auto run = runInScratch(tool);
        ::unsetenv("LD_PRELOAD");
        ::unsetenv("ASAN_OPTIONS");
        return run;
    }

    std::vector<std::string> flags() const {
        std::istringstream in(tarnova::testing::readText(scratch("flag.txt")));
        std::vector<std::string> values;
        for (std::string value; in >> value;) values.push_back(value);
        return values;
    }

    std::vector<std::string> lines(const std::string& file) const {
        std::istringstream in(tarnova::testing::readText(scratch(file)));
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

}  // namespace tarnova::pln::testing
