// The `tarnova` command: parses the command line, runs one tool in a private
// scratch folder, keeps its results and leaves a run record beside them.
//
// Exit status: 0 the tool reached its end value (and for `rerun`: the results are
// byte-identical to the recorded ones); 1 the tool failed, refused its job or died;
// 2 a bad command line (an unknown or missing field, a value that is not a number, an
// input file that is not there); 3 the run could not be prepared or its results not kept
// (an existing file without --overwrite, a copy that failed); 4 `rerun` gave
// results that differ from the record; 128 + n when signal n stopped the command.
#pragma once

#include <string>
#include <vector>

namespace tarnova::cli {

int runCommand(const std::vector<std::string>& arguments);

}  // namespace tarnova::cli
