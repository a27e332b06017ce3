// Drives on disk images against the library's own command line (guestfish) doing the same, in
// turns, on the same qcow2 image (one JFS partition holding a system's CONFIG.SYS and
// AUTOEXEC.BAT):
// - opening the image to the first frame of the notebook (tollvane --image IMAGE
//   --end-after-first-frame) against guestfish launching the image, mounting the partition and
//   reading the same two files;
// - a Save of one statement (tollvane-cfg --image IMAGE write, a whole run) against guestfish
//   uploading the same new file, renaming it over the old one and syncing.
// Both sides start the appliance on the same backend: where KVM does not start it, both run
// on TCG.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "bench/program_runs.h"

namespace bench {
namespace {

constexpr const char* kConfig = "BASEDEV=IBM1S506.ADD\r\nBUFFERS=30\r\nSET PATH=C:\\OS2\r\n";

// Runs `arguments` with `input` on standard input; the seconds until it printed `mark` (or
// ended, for an empty mark), or a negative number when it failed.
double TimedRun(const std::vector<std::string>& arguments, const std::string& mark,
                const std::string& input = "") {
    const std::string in = ScratchDirectory() + "/image-stdin";
    WriteBytes(in, input);
    return SecondsUntilMark(arguments, mark, ScratchDirectory() + "/image-stderr.log", in);
}

// The image, made once by guestfish; on a machine where KVM hangs the appliance, both sides
// are put on TCG for the run.
const std::string& Image() {
    static const std::string image = [] {
        const std::string path = ScratchDirectory() + "/bench-disk.qcow2";
        WriteBytes(ScratchDirectory() + "/CONFIG.SYS", kConfig);
        WriteBytes(ScratchDirectory() + "/AUTOEXEC.BAT", "PATH C:\\OS2\r\n");
        const std::string script =
            "disk-create " + path + " qcow2 64M : add " + path +
            " format:qcow2 : run : part-disk /dev/sda mbr : mkfs jfs /dev/sda1 : mount /dev/sda1 "
            "/ : mkdir /OS2 : upload " +
            ScratchDirectory() + "/CONFIG.SYS /CONFIG.SYS : upload " + ScratchDirectory() +
            "/AUTOEXEC.BAT /AUTOEXEC.BAT";
        const std::string run = "rm -f " + path + "; timeout 60 guestfish -- " + script;
        if (std::system((run + " 2>/dev/null").c_str()) != 0) {
            ::setenv("LIBGUESTFS_BACKEND_SETTINGS", "force_tcg", 1);
            std::system(run.c_str());
        }
        return path;
    }();
    return image;
}

// The times of rounds that alternate a run of the program and one of the floor, each first in
// every other round, so that neither always meets a machine the other has just warmed.
struct AlternatingRounds {
    std::vector<double> ratios, ours, floors;
    int round = 0;

    // One round; false when a run failed.
    bool Time(benchmark::State& state, const std::vector<std::string>& program,
              const std::string& programMark, const std::vector<std::string>& floor,
              const std::string& floorMark) {
        double a = 0;
        double b = 0;
        if (round++ % 2 == 0) {
            b = TimedRun(floor, floorMark);
            a = TimedRun(program, programMark);
        } else {
            a = TimedRun(program, programMark);
            b = TimedRun(floor, floorMark);
        }
        if (a < 0 || b < 0) {
            return false;
        }
        state.SetIterationTime(a);
        ours.push_back(a);
        floors.push_back(b);
        ratios.push_back(a / b);
        return true;
    }

    // The figure: the medians, against guestfish.
    void Record(const char* figure, double target) {
        char measured[128];
        std::snprintf(measured, sizeof measured, "%.2f s / guestfish %.2f s", Median(ours),
                      Median(floors));
        RecordFigure(figure, measured, Median(ratios), Goal::AtMost, target);
    }
};

void RunImageOpen(benchmark::State& state) {
    const std::string image = Image();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TOLLVANE_PREFIX", (ScratchDirectory() + "/image-prefix").c_str(), 1);
    const std::vector<std::string> program = {ProgramDirectory() + "/tollvane", "--image", image,
                                              "--end-after-first-frame"};
    const std::vector<std::string> floor = {
        "guestfish",     "--ro", "-a",   image, "run",         ":", "mount",
        "/dev/sda1",     "/",    ":",    "cat", "/CONFIG.SYS", ":", "cat",
        "/AUTOEXEC.BAT", ":",    "echo", "read"};
    AlternatingRounds rounds;
    for (auto _ : state) {
        if (!rounds.Time(state, program, "first frame\n", floor, "read\n")) {
            FailBenchmark(state, "image open", "a run on the image failed");
            return;
        }
    }
    rounds.Record("disk image opened to the first frame", 1.2);
}

void RunImageSave(benchmark::State& state) {
    const std::string image = Image();
    ::setenv("TOLLVANE_PREFIX", (ScratchDirectory() + "/image-prefix").c_str(), 1);
    AlternatingRounds rounds;
    for (auto _ : state) {
        const std::string value = std::to_string(40 + rounds.round);
        const std::vector<std::string> program = {ProgramDirectory() + "/tollvane-cfg",
                                                  "--image",
                                                  image,
                                                  "write",
                                                  "C:\\CONFIG.SYS",
                                                  "BUFFERS=",
                                                  value};
        std::string text = kConfig;
        text.replace(text.find("30"), 2, value);
        WriteBytes(ScratchDirectory() + "/NEW.SYS", text);
        const std::vector<std::string> floor = {"guestfish",
                                                "-a",
                                                image,
                                                "run",
                                                ":",
                                                "mount",
                                                "/dev/sda1",
                                                "/",
                                                ":",
                                                "upload",
                                                ScratchDirectory() + "/NEW.SYS",
                                                "/~TVNEW.TMP",
                                                ":",
                                                "mv",
                                                "/~TVNEW.TMP",
                                                "/CONFIG.SYS",
                                                ":",
                                                "sync"};
        if (!rounds.Time(state, program, "", floor, "")) {
            FailBenchmark(state, "image save", "a run on the image failed");
            return;
        }
    }
    rounds.Record("Save of one statement on a disk image", 1.3);
}

}  // namespace

void RegisterImageBenchmarks() {
    benchmark::RegisterBenchmark("image/open", RunImageOpen)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("image/save", RunImageSave)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
