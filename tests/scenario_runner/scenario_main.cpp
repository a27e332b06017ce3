// tollvane-scenario FILE...: plays each scenario against the real program on the headless
// display, each on a fresh machine, and prints "ok NAME" or "FAIL NAME: line N: what differed"
// for each, then "N passed, N failed". Exits 1 when any failed. The format of a scenario is
// described in tests/scenarios/README.md.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/scenario_runner/scenario_process.h"
#include "tests/scenario_runner/scenario_script.h"

namespace {

constexpr int kDefaultTimeoutSeconds = 60;

void PrintUsage(std::ostream& out) {
    out << "usage: tollvane-scenario [--timeout SECONDS] [--keep] FILE...\n"
           "Plays each scenario file against the program on the headless display.\n"
           "  --timeout SECONDS  fail a scenario that has not ended after this long (default "
        << kDefaultTimeoutSeconds
        << ")\n"
           "  --keep             keep each scenario's machine directory and name it on standard "
           "error\n";
}

// Gives each scenario a new directory of its own, or an empty text when it cannot be made. An
// unset TMPDIR and an empty one both lead to /tmp.
std::string TemporaryRoot(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/tollvane-scenario-" + name + "-XXXXXX";
    // mkdtemp writes the name it chose over the six X, so it needs a writable buffer that ends
    // with a zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        return "";
    }
    return buffer.data();
}

}  // namespace

// Reads the whole command line before anything is played, then plays the files in the order given.
// Status 2 stands for a wrong command line, apart from the 1 for failed scenarios.
int main(int argc, char** argv) {
    int timeout = kDefaultTimeoutSeconds;
    bool keep = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (argument == "--keep") {
            keep = true;
        } else if (argument == "--timeout" && i + 1 < argc) {
            // The ++i steps over the value so that it is not taken for a file. atoi gives 0 for a
            // text without a number, so "abc" is refused just as 0 is. As the last argument,
            // --timeout has no value and ends up among the unknown options.
            timeout = std::atoi(argv[++i]);
            if (timeout <= 0) {
                std::cerr << "tollvane-scenario: --timeout needs a number of seconds above 0\n";
                return 2;
            }
        } else if (argument.rfind("--", 0) == 0) {
            std::cerr << "tollvane-scenario: unknown option " << argument << "\n";
            PrintUsage(std::cerr);
            return 2;
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }

    int passed = 0, failed = 0;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).stem().string();
        std::string error;
        std::optional<scenario::Script> script = scenario::ReadScript(file, &error);
        scenario::Outcome outcome;
        if (!script) {
            // A script that cannot be read counts as one failed scenario, and the files after it
            // are still played. The same holds when no directory can be made.
            outcome.failure = error;
        } else if (const std::string root = TemporaryRoot(name); root.empty()) {
            outcome.failure = "cannot create a directory for the scenario's machine";
        } else {
            outcome = scenario::PlayInOwnProcess(*script, root, timeout);
            std::error_code ec;
            if (keep) {
                std::cerr << name << ": machine kept in " << root << "\n";
            } else {
                // The error code form does not throw, so a directory that cannot be removed leaves
                // the scenario's outcome as it was.
                std::filesystem::remove_all(root, ec);
            }
        }
        if (outcome.ok) {
            ++passed;
            std::cout << "ok " << name << "\n";
        } else {
            ++failed;
            std::cout << "FAIL " << name << ": " << outcome.failure << "\n";
        }
        // Shows each result before the next scenario starts, also when the output goes to a pipe
        // or file.
        std::cout.flush();
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed > 0 ? 1 : 0;
}
