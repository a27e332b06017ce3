# tollvane-cfg check: one line per name that is not there (or cannot be looked for), exit 0
# when nothing is missing, 4 when something is, 1 when a file cannot be read; the files are
# never changed; the sample drive of a new prefix checks clean.

. "$(dirname "$0")/helpers.inc"

# A fresh prefix gets the sample drive, and the sample's statements name only what is there.
run check 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
expect 'the sample drive' 0 '' ''

rm -rf "$TOLLVANE_PREFIX"
mkdir "$TOLLVANE_PREFIX"
make_drive_c
mkdir -p "$DRIVE_C/OS2/BOOT" "$DRIVE_C/OS2/DLL"
: >"$DRIVE_C/OS2/BOOT/IBM1S506.ADD"
: >"$DRIVE_C/OS2/pmshell.exe"

CONFIG=$DRIVE_C/CONFIG.SYS
AUTOEXEC=$DRIVE_C/AUTOEXEC.BAT
printf 'REM DEVICE=C:\\GONE.SYS\r\nBASEDEV=IBM1S506.ADD\r\nPROTSHELL=C:\\OS2\\PMSHELL.EXE\r\nLIBPATH=.;C:\\OS2\\DLL;\r\n' >"$CONFIG"
printf 'PATH C:\\OS2;C:\\OS2\\DLL\r\n' >"$AUTOEXEC"
run check 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
expect 'nothing missing' 0 '' ''

# What is missing, in the order of the lines; a drive that is not mapped is listed but does not
# count as missing. A host path is checked the same way.
printf 'BASEDEV=IBM1S506.ADD\r\nBASEDEV=FLOPPY.ADD\r\nDEVICE=C:\\OS2\\BOOT\\CDROM.SYS /Q\r\nLIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;\r\nIFS=Q:\\JFS.IFS\r\n' >"$CONFIG"
run check "$CONFIG"
expect 'something missing' 4 '2: BASEDEV=FLOPPY.ADD: missing FLOPPY.ADD
3: DEVICE=C:\\OS2\\BOOT\\CDROM.SYS /Q: missing C:\\OS2\\BOOT\\CDROM.SYS
4: LIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;: missing C:\\MMOS2\\DLL
5: IFS=Q:\\JFS.IFS: cannot be checked: Q:\\JFS.IFS (drive Q: is not mapped)
' ''
same_bytes 'the check changes nothing' "$CONFIG" 'BASEDEV=IBM1S506.ADD\r\nBASEDEV=FLOPPY.ADD\r\nDEVICE=C:\\OS2\\BOOT\\CDROM.SYS /Q\r\nLIBPATH=.;C:\\OS2\\DLL;C:\\MMOS2\\DLL;\r\nIFS=Q:\\JFS.IFS\r\n'

printf 'IFS=Q:\\JFS.IFS\r\n' >"$CONFIG"
run check 'C:\CONFIG.SYS'
expect 'only a drive that is not mapped' 0 \
    '1: IFS=Q:\\JFS.IFS: cannot be checked: Q:\\JFS.IFS (drive Q: is not mapped)\n' ''

# With AUTOEXEC, each line names its file.
printf 'PATH C:\\OS2;C:\\DOS\r\n' >"$AUTOEXEC"
run check 'C:\CONFIG.SYS' 'C:\AUTOEXEC.BAT'
expect 'AUTOEXEC.BAT' 4 'C:\\CONFIG.SYS: 1: IFS=Q:\\JFS.IFS: cannot be checked: Q:\\JFS.IFS (drive Q: is not mapped)
C:\\AUTOEXEC.BAT: 1: PATH C:\\OS2;C:\\DOS: missing C:\\DOS
' ''

# A file that cannot be read: status 1 and a message, even beside a missing name; what could be
# read is still listed.
run check 'C:\NONE.SYS'
expect 'FILE cannot be read' 1 '' 'tollvane-cfg: C:\\NONE.SYS cannot be read\n'
run check 'Q:\CONFIG.SYS'
expect 'FILE on a drive that is not mapped' 1 '' 'tollvane-cfg: Q:\\CONFIG.SYS cannot be read\n'
printf 'DEVICE=C:\\GONE.SYS\r\n' >"$CONFIG"
run check 'C:\CONFIG.SYS' 'C:\NONE.BAT'
expect 'AUTOEXEC cannot be read' 1 'C:\\CONFIG.SYS: 1: DEVICE=C:\\GONE.SYS: missing C:\\GONE.SYS\n' \
    'tollvane-cfg: C:\\NONE.BAT cannot be read\n'
run check "$DRIVE_C/OS2"
expect 'FILE is a directory' 1 '' "tollvane-cfg: $DRIVE_C/OS2 cannot be read\\n"

# Usage errors, and the help.
for case in 'check' 'check A B C' 'check --bogus A'; do
    # shellcheck disable=SC2086
    run $case
    expect_usage_error "usage error: tollvane-cfg $case"
done
run check --help
if [ "$RC" -ne 0 ] || [ -s "$ERR" ]; then
    fail "check --help: status $RC"
fi
for words in 'FILE' 'AUTOEXEC' 'missing NAME' 'cannot be checked' 'BASEDEV=' '\OS2\BOOT' \
    'Exit status' '  4  ' '  1  ' '  0  '; do
    if ! grep -q -F -e "$words" "$OUT"; then
        fail "check --help does not mention $words"
    fi
done
run --help
if ! grep -q -F 'tollvane-cfg check FILE [AUTOEXEC]' "$OUT" || ! grep -q -F '  4  check' "$OUT"; then
    fail '--help does not list check and its exit status 4'
fi

finish
