// The engine's operations on realistic CONFIG.SYS files of 6 KB and 30 KB (and, as guards, 6 MB
// and 60 MB), each paired in every round with its floor (one durable atomic rewrite of the same
// file for a change, a plain first-match search for a lookup) on the same file, so that both
// meet the same disk and cache.
// The ratio is the median of the rounds' ratios; memory is the peak that one change adds to the
// process, as a multiple of the file's size.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/benchmarks.h"
#include "bench/config_text.h"
#include "bench/figures.h"
#include "bench/floors.h"
#include "bench/peak_memory.h"
#include "engine/engine.h"
#include "platform/base/ascii_case.h"

namespace bench {

namespace {

// Targets at the sizes users have, and at the guards' sizes.
constexpr double kChangeTarget = 2.2;
constexpr double kChangeGuardTarget = 3.0;
constexpr double kLookupTarget = 2.0;
constexpr double kLookupGuardTarget = 3.0;
constexpr double kMemoryTarget = 2.5;
constexpr std::size_t kMemorySize = 60000000;

struct Size {
    std::size_t bytes;
    int rounds;
};
const Size kSizes[] = {{6000, 30}, {30000, 30}, {6000000, 7}, {60000000, 3}};

struct Change {
    const char* name;
    // The change in round `round`; alternate values keep every round a real change.
    std::function<ResultText(const std::string& file, const std::string& temp, int round)> run;
    bool restore;  // the file is put back before each round (the change removes or adds a line)
};

const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"write BUFFERS=",
         [](const std::string& f, const std::string& t, int round) {
             return WriteSetting(f, t, "BUFFERS=", round % 2 == 0 ? "50" : "60");
         },
         false},
        {"delete PRIORITY_DISK_IO=",
         [](const std::string& f, const std::string& t, int) {
             return DeleteSetting(f, t, "PRIORITY_DISK_IO=");
         },
         true},
        {"prepend a remark",
         [](const std::string& f, const std::string& t, int) {
             return PrependLine(f, t, "REM ", "Changed by Tollvane");
         },
         true},
        {"write IFS= HPFS",
         [](const std::string& f, const std::string& t, int round) {
             return WriteIfsHpfs(f, t,
                                 round % 2 == 0 ? "C:\\OS2\\HPFS.IFS /CACHE:1024 /CRECL:32"
                                                : "C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:64");
         },
         false},
        {"delete IFS= HPFS",
         [](const std::string& f, const std::string& t, int) { return DeleteIfsHpfs(f, t); }, true},
        {"write RUN= CACHE.EXE",
         [](const std::string& f, const std::string& t, int round) {
             return WriteCacheRun(f, t,
                                  round % 2 == 0 ? "C:\\OS2\\CACHE.EXE /MAXAGE:4000"
                                                 : "C:\\OS2\\CACHE.EXE /MAXAGE:5000");
         },
         false},
        {"delete RUN= CACHE.EXE",
         [](const std::string& f, const std::string& t, int) { return DeleteCacheRun(f, t); },
         true},
    };
    return changes;
}

struct Lookup {
    const char* name;
    std::function<std::string(const std::string& file)> run;
    std::function<std::string(const std::string& file)> floor;
};

const std::vector<Lookup>& Lookups() {
    static const std::vector<Lookup> lookups = {
        {"query BUFFERS= (line 31)",
         [](const std::string& f) { return QuerySetting(f, "BUFFERS="); },
         [](const std::string& f) { return FirstMatchSearch(f, "BUFFERS="); }},
        {"query IFS= HPFS (line 1)", [](const std::string& f) { return QueryIfsHpfs(f); },
         [](const std::string& f) { return FirstMatchSearch(f, "IFS=", "HPFS"); }},
        {"query RUN= CACHE.EXE (line 65)", [](const std::string& f) { return QueryCacheRun(f); },
         [](const std::string& f) { return FirstMatchSearch(f, "RUN=", "CACHE.EXE"); }},
    };
    return lookups;
}

double Seconds(const std::function<void()>& step) {
    const std::int64_t start = MonotonicNanoseconds();
    step();
    return static_cast<double>(MonotonicNanoseconds() - start) / 1e9;
}

// The rounds of one figure, each timing the operation and its floor, in turns so that neither
// always meets the other's aftermath.
class Rounds {
  public:
    // Times `op` and `floor` in this round's order.
    void Time(benchmark::State& state, const std::function<void()>& op,
              const std::function<void()>& floor) {
        double opSeconds = 0;
        double floorSeconds = 0;
        if (ops_.size() % 2 == 0) {
            floorSeconds = Seconds(floor);
            opSeconds = Seconds(op);
        } else {
            opSeconds = Seconds(op);
            floorSeconds = Seconds(floor);
        }
        state.SetIterationTime(opSeconds);
        ops_.push_back(opSeconds);
        floors_.push_back(floorSeconds);
        ratios_.push_back(opSeconds / floorSeconds);
    }
    // Whether this round timed the floor first.
    bool FloorFirst() const { return ops_.size() % 2 == 1; }
    // Records the figure of the median ratio against `goal` and `target`, with `floorName` for
    // the floor.
    void Record(benchmark::State& state, const std::string& name, const char* floorName, Goal goal,
                double target) const {
        const double ratio = Median(ratios_);
        state.counters["floor_ms"] = Median(floors_) * 1000;
        state.counters["ratio"] = ratio;
        RecordFigure(
            name,
            Milliseconds(Median(ops_)) + " / " + floorName + " " + Milliseconds(Median(floors_)),
            ratio, goal, target);
    }

  private:
    std::vector<double> ops_;
    std::vector<double> floors_;
    std::vector<double> ratios_;
};

ino_t Inode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The file of one size, made once and kept for every benchmark of that size.
const std::string& PristineText(std::size_t bytes) {
    static std::vector<std::pair<std::size_t, std::string>> texts;
    for (const auto& [size, text] : texts) {
        if (size == bytes) {
            return text;
        }
    }
    texts.emplace_back(bytes, RealisticConfigSys(bytes));
    return texts.back().second;
}

void RunChange(benchmark::State& state, const Change& change, Size size) {
    const std::string directory = ScratchDirectory() + "/engine";
    const std::string file = directory + "/CONFIG.SYS";
    const std::string temp = directory + "/~CONFIG.TMP";
    const std::string& pristine = PristineText(size.bytes);
    WriteBytes(file, pristine);
    Rounds rounds;
    int round = 0;
    for (auto _ : state) {
        if (change.restore) {
            WriteBytes(file, pristine);
        }
        ResultText result;
        ino_t before = 0;
        rounds.Time(
            state,
            [&] {
                before = Inode(file);
                result = change.run(file, temp, round);
            },
            [&] { DurableRewrite(file); });
        if (result.empty() && Inode(file) == before && rounds.FloorFirst()) {
            result = "the file was not replaced: the change changed nothing";
        }
        if (!result.empty()) {
            FailBenchmark(state, std::string(change.name) + ", " + SizeName(size.bytes),
                          "the change failed: " + result);
            return;
        }
        ++round;
    }
    rounds.Record(state, std::string(change.name) + ", " + SizeName(size.bytes), "floor",
                  Goal::AtMost, IsGuardSize(size.bytes) ? kChangeGuardTarget : kChangeTarget);

    if (size.bytes == kMemorySize) {
        WriteBytes(file, pristine);
        const std::size_t growth = PeakGrowth([&] { change.run(file, temp, round); });
        WriteBytes(file, pristine);
        const std::size_t floorGrowth = PeakGrowth([&] { DurableRewrite(file); });
        const double times = static_cast<double>(growth) / static_cast<double>(pristine.size());
        state.counters["memory_x"] = times;
        RecordFigure(std::string("memory of ") + change.name + ", " + SizeName(size.bytes),
                     std::to_string(growth >> 20) + " MiB / floor " +
                         std::to_string(floorGrowth >> 20) + " MiB (x file)",
                     times, Goal::AtMost, kMemoryTarget);
    }
}

// Which file a lookup meets: one last changed well before, as a user's CONFIG.SYS is when the
// pages load it (the engine reads it whole once and then takes the text it cached), or one
// written just before each round, which the engine reads whole at every lookup (as it does on a
// file system whose clock cannot tell a further change yet).
enum class Written { LongBefore, JustBefore };

void RunLookup(benchmark::State& state, const Lookup& lookup, Size size, Written written) {
    const std::string file = ScratchDirectory() + "/engine/CONFIG.SYS";
    const std::string& pristine = PristineText(size.bytes);
    WriteBytes(file, pristine);
    if (written == Written::LongBefore) {
        LetSettle();
    }
    std::string name = std::string(lookup.name) + ", " + SizeName(size.bytes);
    if (written == Written::JustBefore) {
        name += ", just written";
    }
    Rounds rounds;
    for (auto _ : state) {
        if (written == Written::JustBefore) {
            WriteBytes(file, pristine);
        }
        std::string value;
        std::string expected;
        rounds.Time(
            state, [&] { value = lookup.run(file); }, [&] { expected = lookup.floor(file); });
        // The named-line lookups answer in capitals.
        if (value.empty() || (value != expected && value != tollvane::AsciiUpperText(expected))) {
            FailBenchmark(state, name,
                          "the lookup answered \"" + value + "\", the search \"" + expected + "\"");
            return;
        }
    }
    if (written == Written::JustBefore) {
        rounds.Record(state, name, "search", Goal::Shown, 0);
    } else {
        rounds.Record(state, name, "search", Goal::AtMost,
                      IsGuardSize(size.bytes) ? kLookupGuardTarget : kLookupTarget);
    }
}

}  // namespace

void RegisterEngineBenchmarks() {
    for (const Change& change : Changes()) {
        for (const Size& size : kSizes) {
            benchmark::RegisterBenchmark(
                ("engine/" + std::string(change.name) + "/" + SizeName(size.bytes)).c_str(),
                [&change, size](benchmark::State& state) { RunChange(state, change, size); })
                ->Iterations(size.rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const Lookup& lookup : Lookups()) {
        for (const Size& size : kSizes) {
            benchmark::RegisterBenchmark(
                ("engine/" + std::string(lookup.name) + "/" + SizeName(size.bytes)).c_str(),
                [&lookup, size](benchmark::State& state) {
                    RunLookup(state, lookup, size, Written::LongBefore);
                })
                ->Iterations(size.rounds * 3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        // Shown beside the targets at the sizes users have.
        for (const Size& size : kSizes) {
            if (IsGuardSize(size.bytes)) {
                continue;
            }
            benchmark::RegisterBenchmark(("engine/" + std::string(lookup.name) + "/" +
                                          SizeName(size.bytes) + "/just written")
                                             .c_str(),
                                         [&lookup, size](benchmark::State& state) {
                                             RunLookup(state, lookup, size, Written::JustBefore);
                                         })
                ->Iterations(size.rounds * 3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace bench
