# The desktop program's command line: --help and --version answer on standard output without a
# display, a wrong command line ends with status 2 and a message, --drive maps a drive for one
# run only, and --end-after-first-frame ends the program once its window is drawn.
#
#   sh command_line.sh PATH-OF-tollvane

set -u
. "$(dirname "$0")/helpers.inc"
OUT=$ROOT/out ERR=$ROOT/err
export TOLLVANE_PREFIX="$ROOT/prefix" XDG_CONFIG_HOME="$ROOT/config" HOME="$ROOT/home"
export TMPDIR="$ROOT/tmp" XDG_RUNTIME_DIR="$ROOT/runtime"
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Without a display at all.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$TOLLVANE" --help >"$OUT" 2>"$ERR"
status=$?
[ "$status" -eq 0 ] || fail "--help: status $status"
[ ! -s "$ERR" ] || fail "--help: standard error: $(cat "$ERR")"
for words in CONFIG.SYS AUTOEXEC.BAT '--drive' 'X=DIR' '--version' 'tollvane(1)'; do
    grep -q -F -e "$words" "$OUT" || fail "--help does not mention $words"
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$TOLLVANE" --version >"$OUT" 2>"$ERR"
status=$?
[ "$status" -eq 0 ] && [ "$(cat "$OUT")" = "tollvane 1.3" ] ||
    fail "--version: status $status, output $(cat "$OUT")"

for case in '--bogus' 'A B C' '--drive' '--drive DD=/tmp' '--drive D=/no/such/dir' '--drive D'; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$TOLLVANE" $case >"$OUT" 2>"$ERR"
    status=$?
    [ "$status" -eq 2 ] || fail "tollvane $case: status $status, expected 2"
    grep -q '^tollvane: ' "$ERR" || fail "tollvane $case: no message: $(cat "$ERR")"
done
[ ! -e "$TOLLVANE_PREFIX" ] || fail "a wrong command line made the prefix"

# --drive D=DIR: the program edits D:\CONFIG.SYS without a box (the picture of its main window
# is taken, which a waiting box would keep from happening), and the run's drive table goes
# again; the prefix gets no drive D.
mkdir -p "$ROOT/mnt/os2"
printf 'BUFFERS=30\r\n' >"$ROOT/mnt/os2/CONFIG.SYS"
printf '@ECHO OFF\r\n' >"$ROOT/mnt/os2/AUTOEXEC.BAT"
mkdir -p "$ROOT/bin"
printf 'TOLV.HLP 1\n@panel 1\nTollvane\n' >"$ROOT/bin/TOLV.HLP"
cp "$TOLLVANE" "$ROOT/bin/tollvane"
(cd "$ROOT" && QT_QPA_PLATFORM=offscreen TOLLVANE_SCREENSHOT="$ROOT/shot.png" timeout 30 \
    "$ROOT/bin/tollvane" --drive "D=$ROOT/mnt/os2" 'D:\CONFIG.SYS' 'D:\AUTOEXEC.BAT' \
    >"$OUT" 2>"$ERR")
status=$?
[ "$status" -eq 0 ] || fail "--drive: status $status"
[ -s "$ROOT/shot.png" ] || fail "--drive: the program did not come up without a box"
[ ! -e "$TOLLVANE_PREFIX/dosdevices/d:" ] || fail "--drive: the prefix got a drive D"
[ -z "$(ls -A "$TMPDIR")" ] || fail "--drive: left in the temporary directory: $(ls -A "$TMPDIR")"
# The files of the command line are for this run only (tests/desktop/profile_names.sh).
! grep -q 'D:\\CONFIG.SYS' "$ROOT/bin/TOLV.INI" 2>/dev/null ||
    fail "--drive: the profile names D:\\CONFIG.SYS"

# --end-after-first-frame: the program says "first frame" once its window is drawn and ends
# normally, its profile written.
rm -f "$ROOT/bin/TOLV.INI"
(cd "$ROOT" && QT_QPA_PLATFORM=offscreen timeout 30 "$ROOT/bin/tollvane" --end-after-first-frame \
    --drive "D=$ROOT/mnt/os2" 'D:\CONFIG.SYS' >"$OUT" 2>"$ERR")
status=$?
[ "$status" -eq 0 ] || fail "--end-after-first-frame: status $status"
[ "$(cat "$OUT")" = "first frame" ] || fail "--end-after-first-frame: output $(cat "$OUT")"
[ -s "$ROOT/bin/TOLV.INI" ] || fail "--end-after-first-frame: the program did not end normally"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
exit 0
