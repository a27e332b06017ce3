# query and tail tell a script what they found: status 0 and the value when a statement
# matches (an empty value too), status 3 and nothing printed when none does, status 1 and one
# line on standard error when the file cannot be read.

. "$(dirname "$0")/helpers.inc"

make_drive_c

F=$DRIVE_C/CONFIG.SYS
printf 'SET X=\r\nBUFFERS=30\r\nREM no blank\r\nPATH C:\\OS2\r\n' >"$F"

for case in \
    "query|BUFFERS=|0|30\\n" \
    "query|set x=|0|\\n" \
    "query|FILES=|3|" \
    "tail|PATH|0|C:\\\\OS2\\n" \
    "tail|REM|0|no blank\\n" \
    "tail|BUFFERS=|3|" \
    "tail|NOSUCH|3|"; do
    IFS='|' read -r command key status printed <<END
$case
END
    run "$command" 'C:\CONFIG.SYS' "$key"
    expect "$command $key" "$status" "$printed" ''
done

# A file that is missing, a directory, or on a drive that is not mapped cannot be read.
mkdir "$DRIVE_C/A.DIR"
run query 'C:\MISSING.SYS' 'BUFFERS='
expect_failure 'query of a missing file' 'cannot read the file' "$DRIVE_C/MISSING.SYS"
grep -q 'No such file or directory' "$ERR" || fail 'query of a missing file: no reason'
run tail 'Q:\CONFIG.SYS' 'PATH'
expect_failure 'tail on a drive that is not mapped' 'cannot read the file' 'Q:\CONFIG.SYS'
run query "$DRIVE_C/A.DIR" 'BUFFERS='
expect_failure 'query of a directory' 'cannot read the file' "$DRIVE_C/A.DIR"

# --version answers on standard output; --help tells the statuses.
run --version
expect '--version' 0 'tollvane-cfg 1.3\n' ''
run --help
grep -q '3  query and tail: no statement matches KEY' "$OUT" || fail '--help: no status 3'

finish
