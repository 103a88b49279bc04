// The texts of --help and the usage lines, all drawn from the tool table.
#pragma once

#include <string>

#include "cli/tooltable.h"

namespace tarnova::cli {

// "usage: tarnova mlptrain --data FILE ..." and the --job form below it.
std::string usageLine(const ToolSpec& tool);
// tarnova <tool> --help: the fields in job order, the results, an example call.
std::string toolHelp(const ToolSpec& tool);
// tarnova --help: every tool and the exit statuses.
std::string generalHelp();

}  // namespace tarnova::cli
