# The prefix: a command on an OS/2 path creates a prefix used for the first time, with its sample
# drive C, as the program does; commands on host paths leave the prefix alone; a prefix that is
# set up is never changed.

. "$(dirname "$0")/helpers.inc"

rmdir "$TOLLVANE_PREFIX"

# Host paths do not need the drive table.
F=$WORK/CONFIG.SYS
printf 'FILES=20\r\n' >"$F"
run write "$F" 'FILES=' '30'
expect 'write on a host path' 0 '' ''
run query "$F" 'FILES='
expect 'query on a host path' 0 '30\n' ''
absent 'commands on host paths' "$TOLLVANE_PREFIX"

# The first OS/2 path creates the prefix; the query reads the sample CONFIG.SYS of drive C.
run query 'C:\CONFIG.SYS' 'LIBPATH='
if [ "$RC" -ne 0 ] || [ -s "$ERR" ]; then
    fail "query on a fresh prefix: status $RC"
    show "$ERR"
fi
SAMPLE=$TOLLVANE_PREFIX/drive_c/CONFIG.SYS
if [ ! -f "$SAMPLE" ]; then
    fail "query on a fresh prefix: no sample $SAMPLE"
else
    cp "$OUT" "$WORK/through-drive"
    run query "$SAMPLE" 'LIBPATH='
    if ! cmp -s "$OUT" "$WORK/through-drive"; then
        fail 'query on a fresh prefix: the OS/2 path did not read the sample'
    fi
    if [ "$(cat "$OUT")" = '' ]; then
        fail 'the sample CONFIG.SYS has no LIBPATH= line'
    fi
fi

# A prefix that is set up is the user's: a changed sample stays as it is.
printf 'LIBPATH=.;C:\\OS2\\DLL;\r\n' >"$SAMPLE"
run write 'C:\CONFIG.SYS' 'LIBPATH=' '.;C:\OS2\DLL;C:\MMOS2\DLL;'
expect 'write through the prefix' 0 '' ''
same_bytes 'write through the prefix: file' "$SAMPLE" 'LIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;\r\n'

finish
