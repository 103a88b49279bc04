// Running the PLN tools in a private scratch directory with every flag value
// they write recorded.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace tarnova::pln::testing {

class PlnToolTest : public tarnova::testing::ScratchTest {
  protected:
    // Runs `tool` with `job` as its job file; the flag file then holds every value
    // the tool wrote, one per line.
    tarnova::testing::ProgramRun runTool(const std::string& tool, const std::string& job) {
        tarnova::testing::writeText(scratch("temp.txt"), job);
        return runRecordingFlags(tool);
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
