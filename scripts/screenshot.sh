#!/bin/sh
# Takes the picture of the notebook that the README shows: builds Tollvane as it now is, runs it
# on a virtual X display (xvfb-run, Debian package xvfb) for a fresh user whose home directory
# is a scratch directory, so that the pages show the sample drive C of a new prefix and the
# status line names its files under ~/.local/share/tollvane, and lets the program save its main
# window as a PNG image (the environment variable TOLLVANE_SCREENSHOT, see
# platform/qt/screenshot_hook.h); the program then closes itself.
#
#   scripts/screenshot.sh [OUTPUT.png [TAB]]
#
# OUTPUT defaults to docs/screenshots/notebook.png; TAB is the text of the tab to show ("Paths"),
# else the first page. BUILD_DIR names the build directory (default: build).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
output=${1:-$root/docs/screenshots/notebook.png}
tab=${2:-}
case $output in
    /*) ;;
    *) output=$(pwd)/$output ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tollvane help_library -j "$(nproc)"

# The program, its help library and its profile in a scratch directory, away from the user's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/home" "$(dirname "$output")"
cp "$build/tollvane" "$build/TOLV.HLP" "$scratch/bin/"
rm -f "$output"

run() {
    cd "$scratch/bin" &&
        env -u TOLLVANE_PREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$scratch/home" \
        TOLLVANE_SCREENSHOT="$output" TOLLVANE_SCREENSHOT_PAGE="$tab" \
        timeout 60 "$@" ./tollvane 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
}

if command -v xvfb-run >/dev/null 2>&1; then
    run xvfb-run -a -s "-screen 0 1280x1024x24"
else
    echo "xvfb-run not found (Debian package xvfb): drawing offscreen instead" >&2
    QT_QPA_PLATFORM=offscreen run
fi

if [ ! -s "$output" ]; then
    echo "no screenshot was taken" >&2
    exit 1
fi
echo "$output"
