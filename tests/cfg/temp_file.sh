# The temporary file of the changing commands: its default 8.3 name beside the file, --temp, and
# its removal when the command ends, after a success and after a failure.
#
# A directory put where the temporary file would go makes the engine fail to open it for
# writing: that is how the tests see which name a command chose.

. "$(dirname "$0")/helpers.inc"

make_drive_c

# blocked_name WHAT FILE-PATH HOST-DIRECTORY TEMP-NAME: with a directory named TEMP-NAME in
# HOST-DIRECTORY, deleting from the file fails on the temporary file, and the file is untouched.
blocked_name() {
    mkdir "$3/$4"
    run delete "$2" 'FILES='
    expect_failure "$1" 'Error opening temp file for writing.' "$3/$4"
    if [ ! -d "$3/$4" ]; then
        fail "$1: the directory $4 was removed"
    fi
    rmdir "$3/$4"
}

mkdir -p "$WORK/names" "$DRIVE_C/OS2/BOOT"
for case in \
    'CONFIG.SYS ~CONFIG.TMP' \
    'AUTOEXEC.BAT ~AUTOEXE.TMP' \
    'config.sys ~config.TMP' \
    'LONGFILENAME.TXT ~LONGFIL.TMP' \
    'STARTUP ~STARTUP.TMP' \
    'CONFIG.SYS.OLD ~CONFIG.TMP' \
    'A.B ~A.TMP'; do
    set -- $case
    printf 'FILES=20\r\n' >"$WORK/names/$1"
    blocked_name "temp name of host $1" "$WORK/names/$1" "$WORK/names" "$2"
    printf 'FILES=20\r\n' >"$DRIVE_C/OS2/BOOT/$1"
    blocked_name "temp name of C:\\OS2\\BOOT\\$1" "C:\\OS2\\BOOT\\$1" "$DRIVE_C/OS2/BOOT" "$2"
    rm -f "$WORK/names/$1" "$DRIVE_C/OS2/BOOT/$1"
done

# A relative path: the temporary file lies beside it, in the working directory.
mkdir -p "$WORK/relative/sub"
printf 'FILES=20\r\n' >"$WORK/relative/sub/CONFIG.SYS"
mkdir "$WORK/relative/sub/~CONFIG.TMP"
(cd "$WORK/relative" && "$CFG" delete 'sub\CONFIG.SYS' 'FILES=' >"$OUT" 2>"$ERR")
RC=$?
expect_failure 'temp name beside a relative path' 'Error opening temp file for writing.' \
    "$WORK/relative/sub/~CONFIG.TMP"
rmdir "$WORK/relative/sub/~CONFIG.TMP"

# After a success the temporary file is gone and the file holds the change.
F=$WORK/CONFIG.SYS
printf 'FILES=20\r\n' >"$F"
run write "$F" 'FILES=' '40'
expect 'write' 0 '' ''
same_bytes 'write: file' "$F" 'FILES=40\r\n'
absent 'write' "$WORK/~CONFIG.TMP"

# After a failure too: a temporary file left from an earlier run is removed when the file to
# change does not exist.
printf 'stale\r\n' >"$WORK/~MISSING.TMP"
run write "$WORK/MISSING.SYS" 'FILES=' '40'
expect_failure 'write to a missing file' 'Error' "$WORK/MISSING.SYS"
absent 'write to a missing file' "$WORK/~MISSING.TMP"
absent 'write to a missing file' "$WORK/MISSING.SYS"

# --temp PATH names another temporary file, before or after the command's arguments; the
# default one is not used (its place is blocked) and the named one is removed at the end.
mkdir "$WORK/~CONFIG.TMP" "$WORK/elsewhere"
run write --temp "$WORK/elsewhere/T.TMP" "$F" 'FILES=' '41'
expect '--temp before the arguments' 0 '' ''
same_bytes '--temp before the arguments: file' "$F" 'FILES=41\r\n'
absent '--temp before the arguments' "$WORK/elsewhere/T.TMP"
run ifs prepend "$F" 'HPFS.IFS' --temp 'C:\~OTHER.TMP'
expect '--temp after the arguments, an OS/2 path' 0 '' ''
same_bytes '--temp after the arguments: file' "$F" 'IFS=HPFS.IFS\r\nFILES=41\r\n'
absent '--temp after the arguments' "$DRIVE_C/~OTHER.TMP"
rmdir "$WORK/~CONFIG.TMP"

# --temp that names a directory is refused, and the directory stays.
run delete "$F" 'FILES=' --temp "$WORK/elsewhere"
expect_usage_error '--temp naming a directory'
if ! grep -q 'is a directory' "$ERR"; then
    fail '--temp naming a directory: message'
    show "$ERR"
fi
if [ ! -d "$WORK/elsewhere" ]; then
    fail '--temp naming a directory: the directory was removed'
fi
same_bytes '--temp naming a directory: file' "$F" 'IFS=HPFS.IFS\r\nFILES=41\r\n'

# --temp that names another existing file is refused: that file would be emptied, overwritten
# and removed. Only a plain file named like a temporary file of ours (left from an earlier run)
# is taken, in either case; a link is not, whatever its name, nor a file with a second name.
printf 'keep\r\n' >"$DRIVE_C/AUTOEXEC.BAT"
printf 'keep\r\n' >"$WORK/elsewhere/T.TMP"
printf 'keep\r\n' >"$WORK/elsewhere/~CONFIG.SAV"
ln -s "$DRIVE_C/AUTOEXEC.BAT" "$WORK/elsewhere/~LINK.TMP"
ln "$DRIVE_C/AUTOEXEC.BAT" "$WORK/elsewhere/~HARD.TMP"
for temp in 'C:\AUTOEXEC.BAT' 'c:\autoexec.bat' "$WORK/elsewhere/T.TMP" \
    "$WORK/elsewhere/~CONFIG.SAV" "$WORK/elsewhere/~LINK.TMP" "$WORK/elsewhere/~HARD.TMP"; do
    run write "$F" 'FILES=' '99' --temp "$temp"
    expect_usage_error "--temp $temp naming another file"
    if ! grep -q 'already exists' "$ERR"; then
        fail "--temp $temp naming another file: message"
        show "$ERR"
    fi
done
same_bytes 'another file as --temp: AUTOEXEC.BAT' "$DRIVE_C/AUTOEXEC.BAT" 'keep\r\n'
same_bytes 'another file as --temp: T.TMP' "$WORK/elsewhere/T.TMP" 'keep\r\n'
same_bytes 'another file as --temp: ~CONFIG.SAV' "$WORK/elsewhere/~CONFIG.SAV" 'keep\r\n'
same_bytes 'another file as --temp: file' "$F" 'IFS=HPFS.IFS\r\nFILES=41\r\n'
rm -f "$WORK/elsewhere/T.TMP" "$WORK/elsewhere/~CONFIG.SAV" "$WORK/elsewhere/~LINK.TMP" \
    "$WORK/elsewhere/~HARD.TMP"

for left in '~OLD.TMP' '~old.tmp' '~.Tmp'; do
    printf 'stale\r\n' >"$WORK/elsewhere/$left"
    run write "$F" 'FILES=' '42' --temp "$WORK/elsewhere/$left"
    expect "left-over --temp $left" 0 '' ''
    absent "left-over --temp $left" "$WORK/elsewhere/$left"
done
printf 'stale\r\n' >"$DRIVE_C/~OLD.TMP"
run write "$F" 'FILES=' '43' --temp 'c:\~old.tmp'
expect 'left-over --temp, an OS/2 path' 0 '' ''
absent 'left-over --temp, an OS/2 path' "$DRIVE_C/~OLD.TMP"
same_bytes 'left-over --temp: file' "$F" 'IFS=HPFS.IFS\r\nFILES=43\r\n'

# --temp must never name the file itself, which would be removed at the end: also not through
# another spelling of its OS/2 path, nor through a link.
printf 'FILES=20\r\n' >"$DRIVE_C/CONFIG.SYS"
ln -s "$DRIVE_C/CONFIG.SYS" "$WORK/link.sys"
for temp in 'C:\CONFIG.SYS' 'c:\config.sys' "$DRIVE_C/CONFIG.SYS" "$WORK/link.sys"; do
    run write 'C:\CONFIG.SYS' 'FILES=' '99' --temp "$temp"
    expect_usage_error "--temp $temp naming the file"
    same_bytes "--temp $temp naming the file: file" "$DRIVE_C/CONFIG.SYS" 'FILES=20\r\n'
done

# An empty --temp, --temp before the command's name, and --temp on commands without a
# temporary file are usage errors.
run write "$F" 'FILES=' '1' --temp ''
expect_usage_error 'empty --temp'
run --temp "$WORK/T.TMP" write "$F" 'FILES=' '1'
expect_usage_error '--temp before the command name'
run query "$F" 'FILES=' --temp "$WORK/T.TMP"
expect_usage_error '--temp on query'
run copy "$F" "$WORK/COPY.SAV" --temp "$WORK/T.TMP"
expect_usage_error '--temp on copy'
absent '--temp on copy' "$WORK/COPY.SAV"
same_bytes 'usage errors: file' "$F" 'IFS=HPFS.IFS\r\nFILES=43\r\n'

finish
