/*
 * Hands the arguments, without the program name, to runCommand.
 */
#include "cli/command.h"

int main(int argc, char** argv) {
    return tarnova::cli::runCommand(std::vector<std::string>(argv + 1, argv + argc));
}
