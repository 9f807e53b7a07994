// quillimar: the game a player starts. See --help, and the README for the
// replay script format.

#include <iostream>
#include <string>
#include <vector>

#include "program/Options.h"
#include "program/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = program::parseOptions(args, error);
    if (!options) {
        std::cerr << "quillimar: " << error << " (see --help)\n";
        return program::kExitUsage;
    }
    return program::runProgram(*options, std::cout, std::cerr);
}
