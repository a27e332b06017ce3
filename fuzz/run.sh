#!/usr/bin/env bash
# Builds the fuzzing harnesses with clang in build-fuzz/ and runs each for a set time, four at a
# time, then prints one line with the executions and crashes of every harness. The exit status
# is 1 when any harness crashed (a broken property counts as a crash).
#
#   fuzz/run.sh [SECONDS]          run each harness SECONDS long (default $FUZZ_SECONDS or 180),
#                                  growing its corpus in build-fuzz/fuzz-corpus/NAME
#   fuzz/run.sh --smoke [SECONDS]  a short run (default 5 seconds) from the seeds alone, which
#                                  keeps nothing: that the harnesses build and run clean
#
# A crashing input is kept in build-fuzz/fuzz-artifacts/NAME/ and the run's output in
# build-fuzz/fuzz-logs/NAME.log; `build-fuzz/fuzz/NAME_fuzz FILE` runs one input again.
set -u
cd "$(dirname "$0")/.."

smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi
if [ "$smoke" -eq 1 ]; then
    seconds="${1:-5}"
else
    seconds="${1:-${FUZZ_SECONDS:-180}}"
fi
case "$seconds" in
    '' | *[!0-9]*) echo "fuzz: the time must be a number of seconds, not '$seconds'" >&2; exit 2 ;;
esac
build="${FUZZ_BUILD_DIR:-build-fuzz}"
parallel="${FUZZ_JOBS:-4}"
cxx="${FUZZ_CXX:-clang++-14}"
cc="${FUZZ_CC:-clang-14}"

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: $cxx is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
# Warnings are errors in the normal builds; here a warning that only clang gives must not keep
# the harnesses from running.
CC="$cc" CXX="$cxx" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLVANE_FUZZ=ON \
    -DTOLLVANE_WERROR=OFF >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log" >&2
    echo "fuzz: configuring $build failed" >&2
    exit 1
}
rm -f "$build.configure.log"
cmake --build "$build" -j "$(nproc)" --target fuzz_harnesses || {
    echo "fuzz: building the harnesses failed" >&2
    exit 1
}

# The seeds of each harness: its own corpus, and the program's files of the same kind.
seeds_of() {
    case "$1" in
        engine) echo "fuzz/corpus/engine resources/samples" ;;
        dialog_template) echo "fuzz/corpus/dialog_template resources/templates" ;;
        *) echo "fuzz/corpus/$1" ;;
    esac
}

mkdir -p "$build/fuzz-logs"
run_one() {
    local name="$1"
    local work="$build/fuzz-corpus/$name"
    if [ "$smoke" -eq 1 ]; then
        work="$build/fuzz-smoke/$name"
        rm -rf "$work"
    fi
    local artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$work" "$artifacts"
    local dict=()
    [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
    # shellcheck disable=SC2046
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
        -max_len=16384 -artifact_prefix="$artifacts/" "${dict[@]}" "$work" $(seeds_of "$name") \
        >"$build/fuzz-logs/$name.log" 2>&1
    echo $? >"$build/fuzz-logs/$name.status"
}

names=()
for harness in "$build"/fuzz/*_fuzz; do
    name="$(basename "$harness" _fuzz)"
    names+=("$name")
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n
    done
    run_one "$name" &
done
wait

summary=""
failed=0
for name in "${names[@]}"; do
    log="$build/fuzz-logs/$name.log"
    status="$(cat "$build/fuzz-logs/$name.status" 2>/dev/null || echo 1)"
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')"
    crashes=0
    if [ "$status" -ne 0 ]; then
        crashes=1
        failed=1
        echo "fuzz: $name crashed; the end of $log:" >&2
        grep -E 'property broken|ERROR:' -A4 "$log" | head -30 >&2
        grep -m1 'Test unit written to' "$log" >&2
    fi
    [ -n "$summary" ] && summary="$summary, "
    summary="$summary$name ${execs:-0} execs $crashes crashes"
done
[ "$smoke" -eq 1 ] && rm -rf "$build/fuzz-smoke"
echo "fuzz ($seconds s each): $summary"
exit "$failed"
