# Every command of tollvane-cfg, on a host path and on an OS/2 path through the drive table: what
# it prints, its exit status, the file it leaves, and no temporary file left behind.

. "$(dirname "$0")/helpers.inc"

make_drive_c

SAMPLE='IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=30\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=31\r\n'

# run_on PATH ARGS...: runs tollvane-cfg with every argument "@FILE" replaced by PATH.
run_on() {
    path=$1
    shift
    n=$#
    while [ "$n" -gt 0 ]; do
        argument=$1
        shift
        if [ "$argument" = @FILE ]; then
            argument=$path
        fi
        set -- "$@" "$argument"
        n=$((n - 1))
    done
    run "$@"
}

# on_both WHAT CHECK ARGS...: calls CHECK WHAT PATH HOST-FILE ARGS... once for a host path and
# once for the OS/2 path C:\CONFIG.SYS.
on_both() {
    what=$1
    check=$2
    shift 2
    rm -rf "$WORK/host" && mkdir "$WORK/host"
    "$check" "$what (host path)" "$WORK/host/CONFIG.SYS" "$WORK/host/CONFIG.SYS" "$@"
    rm -rf "$DRIVE_C" && mkdir "$DRIVE_C"
    "$check" "$what (OS/2 path)" 'C:\CONFIG.SYS' "$DRIVE_C/CONFIG.SYS" "$@"
}

# The file's directory holds the file and nothing else: the temporary file is gone.
only_the_file() {
    left=$(ls -A "$(dirname "$2")")
    if [ "$left" != CONFIG.SYS ]; then
        fail "$1: the directory holds: $left"
    fi
}

# query_check WHAT PATH HOST-FILE STDOUT-FORMAT ARGS...
query_check() {
    what=$1 path=$2 file=$3 printed=$4
    shift 4
    printf "$SAMPLE" >"$file"
    run_on "$path" "$@"
    expect "$what" 0 "$printed" ''
    same_bytes "$what: file untouched" "$file" "$SAMPLE"
    only_the_file "$what" "$file"
}

# change_check WHAT PATH HOST-FILE EXPECTED-FORMAT ARGS...
change_check() {
    what=$1 path=$2 file=$3 result=$4
    shift 4
    printf "$SAMPLE" >"$file"
    run_on "$path" "$@"
    expect "$what" 0 '' ''
    same_bytes "$what: file" "$file" "$result"
    only_the_file "$what" "$file"
}

on_both 'query' query_check 'C:\\OS2\\CACHE.EXE /LAZY:ON\n' query @FILE 'run='
on_both 'query, first of two' query_check '30\n' query @FILE 'BUFFERS='
on_both 'tail' query_check 'C:\\DOS;C:\\OS2\n' tail @FILE 'PATH'
on_both 'ifs query' query_check 'C:\\OS2\\HPFS.IFS /CACHE:64\n' ifs query @FILE
on_both 'cache query' query_check 'C:\\OS2\\CACHE.EXE /LAZY:ON\n' cache query @FILE

on_both 'write' change_check \
    'IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=50\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=50\r\n' \
    write @FILE 'BUFFERS=' '50'
on_both 'write, appended' change_check \
    "${SAMPLE}FILES=20\r\n" \
    write @FILE 'FILES=' '20'
on_both 'delete' change_check \
    'IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nPATH C:\\DOS;C:\\OS2\r\n' \
    delete @FILE 'buffers='
on_both 'prepend' change_check \
    "REM changed\r\n${SAMPLE}" \
    prepend @FILE 'REM ' 'changed'
on_both 'ifs write' change_check \
    'IFS=C:\\OS2\\HPFS.IFS /CACHE:2048\r\nBUFFERS=30\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=31\r\n' \
    ifs write @FILE 'C:\OS2\HPFS.IFS /CACHE:2048'
on_both 'ifs prepend' change_check \
    "IFS=X:\\\\HPFS.IFS\r\n${SAMPLE}" \
    ifs prepend @FILE 'X:\HPFS.IFS'
on_both 'ifs delete' change_check \
    'BUFFERS=30\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:ON\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=31\r\n' \
    ifs delete @FILE
on_both 'cache write' change_check \
    'IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=30\r\nRUN=C:\\OS2\\CACHE.EXE /LAZY:OFF\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=31\r\n' \
    cache write @FILE 'C:\OS2\CACHE.EXE /LAZY:OFF'
on_both 'cache delete' change_check \
    'IFS=C:\\OS2\\HPFS.IFS /CACHE:64\r\nBUFFERS=30\r\nPATH C:\\DOS;C:\\OS2\r\nBUFFERS=31\r\n' \
    cache delete @FILE

# copy, into a host path and into an OS/2 path: every line keeps its line end, line feeds
# included.
mkdir -p "$WORK/copy"
printf 'BUFFERS=30\nFILES=20\n' >"$WORK/copy/CONFIG.SYS"
run copy "$WORK/copy/CONFIG.SYS" "$WORK/copy/CONFIG.SAV"
expect 'copy (host paths)' 0 '' ''
same_bytes 'copy (host paths): copy' "$WORK/copy/CONFIG.SAV" 'BUFFERS=30\nFILES=20\n'
run copy "$WORK/copy/CONFIG.SYS" 'C:\CONFIG.SAV'
expect 'copy (to an OS/2 path)' 0 '' ''
same_bytes 'copy (to an OS/2 path): copy' "$DRIVE_C/CONFIG.SAV" 'BUFFERS=30\nFILES=20\n'
run copy 'c:\config.sav' "$WORK/copy/BACK.SAV"
expect 'copy (from an OS/2 path)' 0 '' ''
same_bytes 'copy (from an OS/2 path): copy' "$WORK/copy/BACK.SAV" 'BUFFERS=30\nFILES=20\n'

# Empty keys and values are passed on as they are.
mkdir -p "$WORK/empty"
F=$WORK/empty/CONFIG.SYS
printf 'BREAK=ON\r\nSET X=\r\n' >"$F"
run query "$F" 'SET X='
expect 'query, empty value' 0 '\n' ''
run query "$F" ''
expect 'query, empty key' 0 'BREAK=ON\n' ''
run write "$F" 'BREAK=' ''
expect 'write, empty value' 0 '' ''
same_bytes 'write, empty value: file' "$F" 'BREAK=\r\nSET X=\r\n'
run prepend "$F" '' 'REM top'
expect 'prepend, empty key' 0 '' ''
same_bytes 'prepend, empty key: file' "$F" 'REM top\r\nBREAK=\r\nSET X=\r\n'

# An empty key matches every line: a write puts the value in place of each, a delete leaves
# an empty file.
printf 'BREAK=ON\r\nSET X=1\r\n' >"$WORK/empty/EVERY.SYS"
run write "$WORK/empty/EVERY.SYS" '' 'REM'
expect 'write, empty key' 0 '' ''
same_bytes 'write, empty key: file' "$WORK/empty/EVERY.SYS" 'REM\r\nREM\r\n'
run delete "$WORK/empty/EVERY.SYS" ''
expect 'delete, empty key' 0 '' ''
same_bytes 'delete, empty key: file' "$WORK/empty/EVERY.SYS" ''

# Statements as the system reads them, in a file of line feeds: after blanks, and "SET" with
# several blanks. A write of the value a line has writes nothing (no temporary file either); a
# write of another value replaces that line alone, which keeps its line end, and a statement
# that is added ends as the file's lines do.
mkdir -p "$WORK/feeds"
F2=$WORK/feeds/CONFIG.SYS
LF_TEXT='  BUFFERS=30\nSET \t PATH=C:\\OS2\nREM x'
printf "$LF_TEXT" >"$F2"
run query "$F2" 'SET PATH='
expect 'query, SET and blanks' 0 'C:\\OS2\n' ''
run write "$F2" 'BUFFERS=' 30
expect 'write, the value the line has' 0 '' ''
same_bytes 'write, the value the line has: file' "$F2" "$LF_TEXT"
if [ "$(ls -A "$WORK/feeds")" != CONFIG.SYS ]; then
    fail "write, the value the line has: the directory holds: $(ls -A "$WORK/feeds")"
fi
run write "$F2" 'SET PATH=' 'D:\'
expect 'write, line feeds' 0 '' ''
same_bytes 'write, line feeds: file' "$F2" '  BUFFERS=30\nSET PATH=D:\\\nREM x'
run write "$F2" 'FILES=' 20
expect 'write, appended to line feeds' 0 '' ''
same_bytes 'write, appended to line feeds: file' "$F2" '  BUFFERS=30\nSET PATH=D:\\\nREM x\nFILES=20\n'

# Keys and values that look like commands are still keys and values.
run write "$F" 'query' 'delete'
expect 'write, command words as key and value' 0 '' ''
same_bytes 'write, command words: file' "$F" 'REM top\r\nBREAK=\r\nSET X=\r\nquerydelete\r\n'

finish
