# Files named on the command line are for that run only: the desktop program run with
# --drive D=DIR and D:\ files, or with host files, leaves the profile's names as they were, and
# the next plain run opens the profile's files on the prefix's drives, without a box about files
# it cannot read (the box would wait, and the first frame would never come).
#
#   sh profile_names.sh PATH-OF-tollvane

set -u
. "$(dirname "$0")/helpers.inc"

export QT_QPA_PLATFORM=offscreen TOLLVANE_PREFIX="$ROOT/prefix" XDG_CONFIG_HOME="$ROOT/config"
export HOME="$ROOT/home" XDG_STATE_HOME="$ROOT/state"
mkdir -p "$ROOT/bin" "$HOME" "$ROOT/mnt/os2" "$ROOT/host"
# A copy of its own, so that the profile lies beside it and not in the build tree.
cp "$TOLLVANE" "$ROOT/bin/tollvane"
printf 'TOLV.HLP 1\n@panel 1\nTollvane\n' >"$ROOT/bin/TOLV.HLP"
for dir in "$ROOT/mnt/os2" "$ROOT/host"; do
    printf 'BUFFERS=30\r\n' >"$dir/CONFIG.SYS"
    printf '@ECHO OFF\r\n' >"$dir/AUTOEXEC.BAT"
done
INI=$ROOT/bin/TOLV.INI

# run NAME ARGUMENT...: one run that ends once its window is drawn.
run() {
    name=$1
    shift
    (cd "$ROOT" && timeout 30 "$ROOT/bin/tollvane" --end-after-first-frame "$@" \
        >"$ROOT/out" 2>"$ROOT/err")
    status=$?
    [ "$status" -eq 0 ] || fail "$name: status $status: $(cat "$ROOT/err")"
    [ "$(cat "$ROOT/out")" = "first frame" ] ||
        fail "$name: the window did not come up without a box: $(cat "$ROOT/out")"
}

# expect_names NAME CONFIG AUTOEXEC: the profile's names after a run ("-" for none).
expect_names() {
    for entry in "CONFIG.SYS=$2" "AUTOEXEC.BAT=$3"; do
        key=${entry%%=*}
        value=${entry#*=}
        found=$(grep "^$key=" "$INI" 2>/dev/null | tr -d '\r')
        if [ "$value" = - ]; then
            [ -z "$found" ] || fail "$1: the profile names $found"
        else
            [ "$found" = "$key=$value" ] || fail "$1: the profile holds '$found', not $key=$value"
        fi
    done
}

# A first run on the prefix's drive C: nothing the user set, so no names are stored.
run "a plain run"
[ -s "$INI" ] || fail "a plain run: no profile was written"
expect_names "a plain run" - -

run "--drive D and D: files" --drive "D=$ROOT/mnt/os2" 'D:\CONFIG.SYS' 'D:\AUTOEXEC.BAT'
expect_names "--drive D and D: files" - -
run "host files" "$ROOT/host/CONFIG.SYS" "$ROOT/host/AUTOEXEC.BAT"
expect_names "host files" - -
run "a plain run after them"

# The names the user set stay, whatever the command line names.
printf '[TOLV]\r\nCONFIG.SYS=C:\\CONFIG.SYS\r\nAUTOEXEC.BAT=C:\\AUTOEXEC.BAT\r\n' >"$INI"
run "--drive with the profile's names" --drive "D=$ROOT/mnt/os2" 'D:\CONFIG.SYS'
expect_names "--drive with the profile's names" 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
run "host files with the profile's names" "$ROOT/host/CONFIG.SYS" "$ROOT/host/AUTOEXEC.BAT"
expect_names "host files with the profile's names" 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
run "a plain run with the profile's names"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
exit 0
