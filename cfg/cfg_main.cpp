// tollvane-cfg: reads and changes the statements of a CONFIG.SYS or AUTOEXEC.BAT from the
// command line, on host drives and on disk images.

#include <iostream>
#include <string>
#include <vector>

#include "cfg/cfg_image.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tollvane::RunCfgProgram(arguments, std::cout, std::cerr);
}
