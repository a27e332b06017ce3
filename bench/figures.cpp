/*
 * Keeps the benchmarks' results in two process-wide lists, figures and failures, and turns them
 * into one table. Benchmarks add to the lists through RecordFigure, RecordFailure and
 * FailBenchmark while they run; PrintFigures only reads them, so it has to come after the runs. A
 * missed target and a failure are separate outcomes: the first shows as NO in its row, the second
 * is listed below the table and counted in the return value.
 */
#include "bench/figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

struct Figure {
    std::string name;
    std::string measured;
    double value;
    Goal goal;
    double target;
};

// The list is built at the first call, so it exists whichever caller comes first, and the
// reference lets callers change it in place.
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

std::vector<std::string>& Failures() {
    static std::vector<std::string> failures;
    return failures;
}

// The limit itself passes: 2.2 against a target of 2.2 is met. A NaN value fails, since its
// comparison is false.
bool Met(const Figure& figure) {
    switch (figure.goal) {
        case Goal::Zero:
            return figure.value == 0;
        case Goal::Shown:
            return true;
        case Goal::AtMost:
            break;
    }
    return figure.value <= figure.target;
}

std::string TargetText(const Figure& figure) {
    char text[64];
    if (figure.goal == Goal::Zero) {
        return "0";
    }
    if (figure.goal == Goal::Shown) {
        return "-";
    }
    std::snprintf(text, sizeof text, "<= %.2f", figure.target);
    return text;
}

std::string ValueText(const Figure& figure) {
    char text[64];
    std::snprintf(text, sizeof text, figure.goal == Goal::Zero ? "%.0f" : "%.2f", figure.value);
    return text;
}

}  // namespace

void RecordFigure(const std::string& name, const std::string& measured, double value, Goal goal,
                  double target) {
    std::vector<Figure>& figures = Figures();
    Figure figure{name, measured, value, goal, target};
    // The name is the key; a repeated one overwrites its row where it stands, so the table keeps
    // the order of first recording.
    auto same = std::find_if(figures.begin(), figures.end(),
                             [&](const Figure& f) { return f.name == name; });
    if (same != figures.end()) {
        *same = figure;
    } else {
        figures.push_back(figure);
    }
}

int PrintFigures() {
    // The starting widths are the lengths of the headings "Figure" and "Measured".
    std::size_t nameWidth = 6;
    std::size_t measuredWidth = 8;
    for (const Figure& figure : Figures()) {
        nameWidth = std::max(nameWidth, figure.name.size());
        measuredWidth = std::max(measuredWidth, figure.measured.size());
    }
    const int nw = static_cast<int>(nameWidth);
    const int mw = static_cast<int>(measuredWidth);
    std::printf("\n%-*s  %-*s  %8s  %8s  %s\n", nw, "Figure", mw, "Measured", "Value", "Target",
                "Met");
    int unmet = 0;
    int targets = 0;
    for (const Figure& figure : Figures()) {
        const bool met = Met(figure);
        unmet += met ? 0 : 1;
        // Shown rows are left out of the total, and Met never counts them as missed: one met, one
        // missed and one shown give "1 of 2".
        targets += figure.goal == Goal::Shown ? 0 : 1;
        std::printf("%-*s  %-*s  %8s  %8s  %s\n", nw, figure.name.c_str(), mw,
                    figure.measured.c_str(), ValueText(figure).c_str(), TargetText(figure).c_str(),
                    figure.goal == Goal::Shown ? "-"
                    : met                      ? "yes"
                                               : "NO");
    }
    std::printf("\n%d of %d targets not met\n", unmet, targets);
    for (const std::string& failure : Failures()) {
        std::printf("FAILED: %s\n", failure.c_str());
    }
    return static_cast<int>(Failures().size());
}

void RecordFailure(const std::string& benchmark, const std::string& why) {
    Failures().push_back(benchmark + ": " + why);
}

// SkipWithError does not leave the calling function, so the caller must return by itself
// afterwards.
void FailBenchmark(benchmark::State& state, const std::string& where, const std::string& why) {
    RecordFailure(where, why);
    state.SkipWithError(why.c_str());
}

}  // namespace bench
