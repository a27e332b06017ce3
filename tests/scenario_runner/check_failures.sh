#!/bin/sh
# Plays every scenario in tests/scenario_runner/failing/, each written to fail in one way, and
# checks that the runner reports exactly the failure that the scenario's first line names
# ("# expect: FAIL NAME: line N: ...") and exits 1. A runner that let a failure pass would make
# every other scenario worthless.
#
#     tests/scenario_runner/check_failures.sh build/tollvane-scenario
set -u
runner=${1:?usage: check_failures.sh PATH-TO-tollvane-scenario}
dir=$(dirname "$0")/failing
status=0
count=0
for scenario in "$dir"/*.scn; do
    count=$((count + 1))
    expected=$(sed -n '1s/^# expect: //p' "$scenario")
    output=$("$runner" "$scenario")
    code=$?
    got=$(printf '%s\n' "$output" | head -n 1)
    if [ "$got" != "$expected" ] || [ "$code" -ne 1 ]; then
        echo "MISMATCH $(basename "$scenario") (exit $code)"
        echo "  expected: $expected"
        echo "  got:      $got"
        status=1
    fi
done
# A program that never gets on: a write to a pipe that nobody reads blocks the program's
# process inside its run. The runner must end the scenario's processes and name the line.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
printf 'run\nfile %s\nx\nend\nclose\n' "$work/fifo" > "$work/hang.scn"
count=$((count + 1))
expected="FAIL hang: line 2: no end within 2 s: the program hangs or waits for what the scenario does not give"
got=$("$runner" --timeout 2 "$work/hang.scn" | head -n 1)
if [ "$got" != "$expected" ]; then
    echo "MISMATCH hang"
    echo "  expected: $expected"
    echo "  got:      $got"
    status=1
fi

echo "$count failing scenarios checked"
exit $status
