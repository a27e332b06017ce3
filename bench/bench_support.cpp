/*
 * Builds the disposable surroundings in which benchmarks run, and reads, times and formats for
 * them. Every machine lies under one scratch directory, made on first use and deleted with its
 * contents when its owner process exits normally. MakeMachine fills a machine's directories and
 * leaves the environment as it found it; EnterMachine then switches the calling process over to
 * that machine.
 */
#include "bench/bench_support.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/base/host_drives.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

struct Scratch {
    std::string path;
    pid_t owner = ::getpid();
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "tollvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch directory in " + pattern);
        }
        // mkdtemp has replaced the X's in place, so the pattern now holds the real directory name.
        path = pattern;
    }
    ~Scratch() {
        // Only the process that made it removes it, not a child that ends.
        if (::getpid() == owner) {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    }
};

}  // namespace

const std::string& ScratchDirectory() {
    // Made at the first call, and the process that makes that call becomes the owner: a parent
    // that wants to share the directory with forked children must call this before it forks.
    static Scratch scratch;
    return scratch.path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes buffered bytes out here, so that a failed write throws instead of passing
    // unseen in the destructor.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 3, 4 gives 2.5.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Milliseconds(double seconds) {
    char text[32];
    if (seconds < 0.0001) {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    } else {
        // 0.0042 s shows as "4.20 ms", 0.25 s as "250 ms".
        std::snprintf(text, sizeof text, seconds < 0.01 ? "%.2f ms" : "%.0f ms", seconds * 1000);
    }
    return text;
}

void LetSettle() {
    ::usleep(100000);
}

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Machine MakeMachine(const std::string& name, const std::string& config,
                    const std::string& autoexec) {
    Machine machine{ScratchDirectory() + "/" + name};
    std::error_code ignored;
    // A machine made earlier under the same name goes first; the copy_file below would throw on a
    // TOLV.HLP already there.
    fs::remove_all(machine.root, ignored);
    fs::create_directories(machine.root + "/program");
    fs::create_directories(machine.root + "/home");
    fs::create_directories(machine.root + "/config");
    // A new prefix, made as the program makes one: drive C with the sample drive's files and
    // the programs and directories its statements name, so that the pages save without
    // warnings. Its CONFIG.SYS and AUTOEXEC.BAT then give way to the benchmark's.
    const char* before = std::getenv("TOLLVANE_PREFIX");
    // Copied into a string, because the setenv below may invalidate the pointer from getenv.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TOLLVANE_PREFIX", machine.Prefix().c_str(), 1);
    tollvane::EnsurePrefix();
    if (saved) {
        ::setenv("TOLLVANE_PREFIX", saved->c_str(), 1);
    } else {
        ::unsetenv("TOLLVANE_PREFIX");
    }
    // Must follow EnsurePrefix, so that the benchmark's text is what remains.
    WriteBytes(machine.ConfigSys(), config);
    WriteBytes(machine.AutoexecBat(), autoexec);
    // A help library for the help instance, so that no message box stops the run at its start.
    const fs::path built = fs::path(ProgramDirectory()) / "TOLV.HLP";
    if (fs::exists(built)) {
        fs::copy_file(built, machine.root + "/program/TOLV.HLP");
    } else {
        WriteBytes(machine.root + "/program/TOLV.HLP", "help library\n");
    }
    return machine;
}

// Unlike MakeMachine, this leaves the variables set.
void EnterMachine(const Machine& machine) {
    ::setenv("TOLLVANE_PREFIX", machine.Prefix().c_str(), 1);
    ::setenv("HOME", (machine.root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (machine.root + "/config").c_str(), 1);
}

std::string ProgramDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

}  // namespace bench
