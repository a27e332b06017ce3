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
# else the first page. BUILD_DIR names the build directory (default: build). The desktop the
# picture is taken on can be changed as a user changes theirs:
#
#   SCREEN=1280x900   the virtual screen's size (default 1280x1024)
#   SCALE=2           the desktop's scale factor (QT_SCALE_FACTOR)
#   PALETTE=dark      the desktop's colours: a dark scheme (Debian package qt6ct, the Qt
#                     configuration tool, as the desktop's platform theme)
#   FONT_POINTS=15    the desktop's font size, through the same platform theme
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

# The desktop's theme, when one is asked for: the colour scheme and the font that the user would
# choose in the Qt configuration tool.
theme=""
if [ -n "${PALETTE:-}" ] || [ -n "${FONT_POINTS:-}" ]; then
    plugin=$(find /usr/lib -path '*qt6/plugins/platformthemes/libqt6ct.so' 2>/dev/null | head -n 1)
    if [ -z "$plugin" ]; then
        echo "PALETTE and FONT_POINTS need the Debian package qt6ct" >&2
        exit 77
    fi
    theme=qt6ct
    mkdir -p "$scratch/home/.config/qt6ct"
    {
        echo "[Appearance]"
        echo "style=Fusion"
        case ${PALETTE:-} in
            dark)
                echo "custom_palette=true"
                echo "color_scheme_path=/usr/share/qt6ct/colors/darker.conf"
                ;;
            "") echo "custom_palette=false" ;;
            *)
                echo "PALETTE=dark is the only scheme known" >&2
                exit 2
                ;;
        esac
        echo "[Fonts]"
        points=${FONT_POINTS:-9}
        echo "general=\"Sans Serif,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
        echo "fixed=\"Monospace,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
    } >"$scratch/home/.config/qt6ct/qt6ct.conf"
fi

run() {
    cd "$scratch/bin" &&
        env -u TOLLVANE_PREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u QT_SCALE_FACTOR \
        -u QT_QPA_PLATFORMTHEME HOME="$scratch/home" \
        ${SCALE:+QT_SCALE_FACTOR="$SCALE"} ${theme:+QT_QPA_PLATFORMTHEME="$theme"} \
        TOLLVANE_SCREENSHOT="$output" TOLLVANE_SCREENSHOT_PAGE="$tab" \
        timeout 60 "$@" ./tollvane 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
}

if command -v xvfb-run >/dev/null 2>&1; then
    run xvfb-run -a -s "-screen 0 ${SCREEN:-1280x1024}x24"
else
    echo "xvfb-run not found (Debian package xvfb): drawing offscreen instead" >&2
    QT_QPA_PLATFORM=offscreen run
fi

if [ ! -s "$output" ]; then
    echo "no screenshot was taken" >&2
    exit 1
fi
echo "$output"
