# SIGTERM, SIGINT and SIGHUP end the desktop program as its Exit does: the temporary files go,
# the profile is stored, the status is 0. Each signal comes once the program waits, once at a
# box that waits at the start (no help library) and once in the main window.
#
#   sh signals.sh PATH-OF-tollvane

set -u
. "$(dirname "$0")/helpers.inc"

export QT_QPA_PLATFORM=offscreen
export TOLLVANE_PREFIX="$ROOT/prefix"
export XDG_CONFIG_HOME="$ROOT/config"
export HOME="$ROOT/home"
mkdir -p "$ROOT/bin" "$ROOT/work" "$HOME" "$TOLLVANE_PREFIX/dosdevices" "$TOLLVANE_PREFIX/drive_c"
ln -s ../drive_c "$TOLLVANE_PREFIX/dosdevices/c:"
# A copy of its own, so that the profile lies beside it and not in the build tree.
cp "$TOLLVANE" "$ROOT/bin/tollvane"
DRIVE_C=$TOLLVANE_PREFIX/drive_c
printf 'BUFFERS=30\r\n' >"$DRIVE_C/CONFIG.SYS"
printf '@ECHO OFF\r\n' >"$DRIVE_C/AUTOEXEC.BAT"

for signal in TERM INT HUP; do
    for help in no yes; do
        rm -f "$ROOT/bin/TOLV.INI" "$ROOT/bin/TOLV.HLP"
        if [ "$help" = yes ]; then
            printf 'TOLV.HLP 1\n@panel 1\nTollvane\n' >"$ROOT/bin/TOLV.HLP"
        fi
        # Temporary files left from an earlier run, which the end of this run removes.
        printf 'x\r\n' >"$DRIVE_C/~CONFIG.TMP"
        printf 'x\r\n' >"$DRIVE_C/~AUTOEXE.TMP"
        (cd "$ROOT/work" && exec "$ROOT/bin/tollvane" >"$ROOT/out" 2>&1) &
        pid=$!
        sleep 2
        kill -s "$signal" "$pid"
        waited=0
        while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 20 ]; do
            sleep 0.5
            waited=$((waited + 1))
        done
        if kill -0 "$pid" 2>/dev/null; then
            fail "SIG$signal (help $help): the program did not end"
            kill -s KILL "$pid"
        fi
        wait "$pid"
        status=$?
        what="SIG$signal (help library: $help)"
        [ "$status" -eq 0 ] || fail "$what: exit status $status"
        [ ! -e "$DRIVE_C/~CONFIG.TMP" ] || fail "$what: ~CONFIG.TMP is left"
        [ ! -e "$DRIVE_C/~AUTOEXE.TMP" ] || fail "$what: ~AUTOEXE.TMP is left"
        # The comments choice is stored at every end; the file names only when the user
        # changed them on the User settings page.
        grep -q '^Enable Comments=1' "$ROOT/bin/TOLV.INI" 2>/dev/null ||
            fail "$what: the profile was not stored"
        cmp -s "$DRIVE_C/CONFIG.SYS" /dev/stdin <<END || fail "$what: CONFIG.SYS changed"
$(printf 'BUFFERS=30\r')
END
    done
done

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
exit 0
