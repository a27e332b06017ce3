// A whole run of the program on the headless display, as the scenarios run it: the pages load
// CONFIG.SYS and AUTOEXEC.BAT, the user presses Save (changing nothing, or one statement: the
// System page's Buffers field), and closes the window. Every run is a process of its own on a
// fresh machine. The files' rewrites are counted by watching their directory (a file put in
// place under the name, or written and closed under it).

#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/program_run.h"
#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/config_text.h"
#include "bench/figures.h"
#include "bench/floors.h"
#include "kit/command_ids.h"
#include "kit/page_windows.h"
#include "platform/base/file_seam.h"
#include "platform/display.h"
#include "platform/headless_display.h"
#include "platform/pm.h"
#include "platform/windows/user_actions.h"

namespace bench {

namespace {

constexpr double kSaveTarget = 1.3;
constexpr double kSaveGuardTarget = 2.5;
constexpr ULONG kBuffersField = 3;  // on the System page
constexpr std::size_t kSizesOfSave[] = {6000, 30000, 6000000};

enum class Run { WithoutSave, SaveChangingNothing, SaveOneStatement };

struct RunResult {
    double seconds = 0;
    int configRewrites = 0;
    int autoexecRewrites = 0;
    int fsyncs = 0;
    int messageBoxes = 0;
    bool countLost = false;  // the system dropped events: the counts are too low
};

// Plays the user: in the main window, Save (after typing a new Buffers value when asked), then
// closes it; any other dialog (the Insert comments dialog) is closed at once.
class SaveDriver : public tollvane::HeadlessDriver {
  public:
    explicit SaveDriver(Run run) : run_(run) {}
    bool DriveModalLoop(HWND dialog) override {
        if (acted_ || run_ == Run::WithoutSave || PageWindows[PageSystem] == NULLHANDLE) {
            return false;
        }
        acted_ = true;
        if (run_ == Run::SaveOneStatement) {
            tollvane::UserTypeText(WinWindowFromID(PageWindows[PageSystem], kBuffersField), "50");
        }
        tollvane::UserClick(WinWindowFromID(dialog, CMD_SAVE));
        return true;
    }
    ULONG AnswerMessageBox(HWND, const std::string& text, const std::string& title,
                           ULONG style) override {
        ++boxes_;
        if (std::getenv("TOLLVANE_BENCH_BOXES") != nullptr) {
            std::fprintf(stderr, "message box: %s | %s\n", title.c_str(), text.c_str());
        }
        return (style & MB_YESNO) != 0 ? MBID_NO : MBID_OK;
    }
    std::optional<std::string> AnswerFileDialog(HWND, const std::string&,
                                                const std::string&) override {
        return std::nullopt;
    }
    int boxes() const { return boxes_; }

  private:
    Run run_;
    bool acted_ = false;
    int boxes_ = 0;
};

// A rewrite is a file put in place under the name, or a file written in place and closed; a
// file only opened for writing and closed again is none.
void CountRewrites(int watch, RunResult& result) {
    alignas(inotify_event) char buffer[65536];
    bool modified[2] = {false, false};
    for (;;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                result.countLost = true;
            }
            const std::string name = event->len > 0 ? event->name : "";
            const int which = name == "CONFIG.SYS" ? 0 : name == "AUTOEXEC.BAT" ? 1 : -1;
            if (which < 0) {
                continue;
            }
            int& count = which == 0 ? result.configRewrites : result.autoexecRewrites;
            if ((event->mask & IN_MODIFY) != 0) {
                modified[which] = true;
            }
            if ((event->mask & IN_CLOSE_WRITE) != 0 && modified[which]) {
                modified[which] = false;
                ++count;
            }
            if ((event->mask & IN_MOVED_TO) != 0) {
                ++count;
            }
        }
    }
}

[[noreturn]] void RunHere(const Machine& machine, Run run, int reportFd) {
    EnterMachine(machine);
    tollvane::HeadlessDisplay display;
    SaveDriver driver(run);
    display.SetDriver(&driver);
    tollvane::SetDisplay(&display);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, machine.DriveC().c_str(), IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE);
    tollvane::ClearSeamFailure();  // counts the steps from here

    const std::int64_t start = MonotonicNanoseconds();
    TollvaneMain({machine.ProgramFile(), "C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"});
    RunResult result;
    result.seconds = static_cast<double>(MonotonicNanoseconds() - start) / 1e9;
    CountRewrites(watch, result);
    result.fsyncs = tollvane::SeamCallCount(tollvane::IoStep::Fsync);
    result.messageBoxes = driver.boxes();
    tollvane::SetDisplay(nullptr);
    const bool said = ::write(reportFd, &result, sizeof result) == sizeof result;
    ::_exit(said ? 0 : 1);
}

// One run in a process of its own; false when it did not report.
bool RunProgram(const Machine& machine, Run run, RunResult& result) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        RunHere(machine, run, fds[1]);
    }
    ::close(fds[1]);
    const bool read = child > 0 && ::read(fds[0], &result, sizeof result) == sizeof result;
    ::close(fds[0]);
    int status = 0;
    if (child > 0) {
        ::waitpid(child, &status, 0);
    }
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunSave(benchmark::State& state, std::size_t bytes) {
    const std::string config = RealisticConfigSys(bytes);
    const std::string autoexec = SampleAutoexecBat();
    const Machine machine = MakeMachine("save", config, autoexec);
    std::vector<double> ratios;
    std::vector<double> plain;
    std::vector<double> one;
    std::vector<double> nothing;
    std::vector<double> floors;
    RunResult unchanged;
    RunResult changed;
    // A first run writes the profile; the rounds then start alike.
    RunResult warm;
    LetSettle();
    RunProgram(machine, Run::WithoutSave, warm);
    for (auto _ : state) {
        RunResult without;
        WriteBytes(machine.ConfigSys(), config);
        WriteBytes(machine.AutoexecBat(), autoexec);
        LetSettle();
        const bool ran = RunProgram(machine, Run::WithoutSave, without) &&
                         RunProgram(machine, Run::SaveChangingNothing, unchanged);
        WriteBytes(machine.ConfigSys(), config);
        LetSettle();
        const bool saved = ran && RunProgram(machine, Run::SaveOneStatement, changed);
        // The floor's rewrite starts as the program's runs do, a moment after the file was
        // written: a machine that has just been idle forces a file to the disk more slowly than
        // one that has just done so, and the floor must not gain from coming right after a run.
        WriteBytes(machine.ConfigSys(), config);
        LetSettle();
        const std::int64_t start = MonotonicNanoseconds();
        DurableRewrite(machine.ConfigSys());
        const double floor = static_cast<double>(MonotonicNanoseconds() - start) / 1e9;
        if (!saved || unchanged.countLost || changed.countLost) {
            FailBenchmark(state, "Save, " + SizeName(bytes),
                          saved ? "the rewrites could not all be counted"
                                : "a run of the program did not finish");
            return;
        }
        state.SetIterationTime(changed.seconds);
        plain.push_back(without.seconds);
        nothing.push_back(unchanged.seconds);
        one.push_back(changed.seconds);
        floors.push_back(floor);
        ratios.push_back(changed.seconds / (without.seconds + floor));
    }
    const std::string size = SizeName(bytes);
    const int nothingRewrites = unchanged.configRewrites + unchanged.autoexecRewrites;
    state.counters["unchanged_rewrites"] = nothingRewrites;
    state.counters["one_rewrites"] = changed.configRewrites + changed.autoexecRewrites;
    state.counters["ratio"] = Median(ratios);
    RecordFigure("Save changing nothing, " + size + ": rewrites",
                 std::to_string(unchanged.configRewrites) + " CONFIG.SYS + " +
                     std::to_string(unchanged.autoexecRewrites) + " AUTOEXEC.BAT, " +
                     std::to_string(unchanged.fsyncs) + " fsyncs, " + Milliseconds(Median(nothing)),
                 nothingRewrites, Goal::Zero, 0);
    RecordFigure("Save of one statement, " + size,
                 Milliseconds(Median(one)) + " / run " + Milliseconds(Median(plain)) + " + floor " +
                     Milliseconds(Median(floors)) + "; " + std::to_string(changed.configRewrites) +
                     " rewrites",
                 Median(ratios), Goal::AtMost, IsGuardSize(bytes) ? kSaveGuardTarget : kSaveTarget);
    if (unchanged.messageBoxes + changed.messageBoxes > 0) {
        std::fprintf(stderr, "note: the Save runs on %s showed %d message boxes\n", size.c_str(),
                     unchanged.messageBoxes + changed.messageBoxes);
    }
}

}  // namespace

void RegisterSaveBenchmarks() {
    for (std::size_t bytes : kSizesOfSave) {
        benchmark::RegisterBenchmark(("save/" + SizeName(bytes)).c_str(),
                                     [bytes](benchmark::State& state) { RunSave(state, bytes); })
            ->Iterations(bytes > 100000 ? 9 : 15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench
