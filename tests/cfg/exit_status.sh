# Exit statuses and messages: an operation's message alone on standard error with status 1,
# usage errors with status 2 and a message, --help with status 0, and "--" for values that
# begin with "-".

. "$(dirname "$0")/helpers.inc"

make_drive_c

F=$WORK/CONFIG.SYS
printf 'BREAK=ON\r\n' >"$F"

# The engine's messages, each on one line of standard error with the file and the reason.
run write "$WORK/MISSING.SYS" 'FILES=' '20'
expect_failure 'write to a missing file' 'Error' "$WORK/MISSING.SYS"
run delete "$WORK/MISSING.SYS" 'FILES='
expect_failure 'delete from a missing file' 'Error opening file for reading.' "$WORK/MISSING.SYS"
run copy "$F" "$WORK/no/such/dir/CONFIG.SAV"
expect_failure 'copy into a missing directory' 'Error opening temp file for writing.' \
    "$WORK/no/such/dir/CONFIG.SAV"
run delete 'Q:\CONFIG.SYS' 'FILES='
expect_failure 'delete on a drive that is not mapped' 'Error opening file for reading.' \
    'Q:\CONFIG.SYS'
same_bytes 'after the failures: file' "$F" 'BREAK=ON\r\n'

# A query of a file that cannot be read fails (tests/cfg/query_status.sh has the rest).
run query "$WORK/MISSING.SYS" 'FILES='
expect_failure 'query of a missing file' 'cannot read the file' "$WORK/MISSING.SYS"
run tail 'C:\MISSING.SYS' 'PATH'
expect_failure 'tail of a missing file' 'cannot read the file' 'C:\MISSING.SYS'

# "--" ends the options, after the command's name, wherever among the arguments. A negative
# number needs none.
run write "$F" 'SET X=' -- -1
expect 'write with "--" before the value' 0 '' ''
run write -- "$F" '-KEY=' '--value'
expect 'write with "--" before the file' 0 '' ''
run write "$F" 'SET Y=' -2
expect 'write with a negative number' 0 '' ''
same_bytes '"--": file' "$F" 'BREAK=ON\r\nSET X=-1\r\n-KEY=--value\r\nSET Y=-2\r\n'
run query "$F" -- '-KEY='
expect 'query with "--"' 0 '--value\n' ''

# Usage errors: status 2, a message, nothing done.
for case in \
    '' \
    'bogus' \
    'ifs' \
    'cache bogus @F' \
    'query' \
    'query @F' \
    'query @F KEY EXTRA' \
    'write @F KEY' \
    'write @F KEY -x' \
    'delete @F -x' \
    'ifs write @F' \
    'cache delete' \
    'copy @F' \
    'write @F KEY VALUE --bogus' \
    '-- write @F KEY VALUE' \
    '--bogus' \
    '-h' \
    'ifs -h' \
    'write -h' \
    'write @F KEY -h' \
    'query @F -h'; do
    set -f
    # shellcheck disable=SC2086
    set -- $case
    set +f
    n=$#
    while [ "$n" -gt 0 ]; do
        argument=$1
        shift
        if [ "$argument" = @F ]; then
            argument=$F
        fi
        set -- "$@" "$argument"
        n=$((n - 1))
    done
    run "$@"
    expect_usage_error "usage error: tollvane-cfg $case"
done
same_bytes 'after the usage errors: file' "$F" 'BREAK=ON\r\nSET X=-1\r\n-KEY=--value\r\nSET Y=-2\r\n'

# The messages say what is wrong.
run bogus
if ! grep -q "unknown command 'bogus'" "$ERR"; then
    fail 'unknown command: message'
    show "$ERR"
fi
run write "$F" 'KEY'
if ! grep -q 'VALUE is required' "$ERR"; then
    fail 'missing VALUE: message'
    show "$ERR"
fi
run write "$F" 'KEY' -x
if ! grep -q '"--"' "$ERR"; then
    fail 'value that begins with "-": the message does not point to "--"'
    show "$ERR"
fi

# An option that the command does not have is named as such, and the "--" that ended the
# options is not taken for one of the arguments too many.
run query --temp "$WORK/T.TMP" "$F" 'KEY'
if ! grep -q -e "--temp is not an option of 'query'" "$ERR"; then
    fail '--temp on query: message'
    show "$ERR"
fi
run write "$F" -- 'A=' 2 3
if ! head -n 1 "$ERR" | grep -q 3 || head -n 1 "$ERR" | grep -q -e '--'; then
    fail 'an argument too many after "--": message'
    show "$ERR"
fi

# --help explains the commands, the temporary file and the exit statuses; each command has its
# own.
run --help
if [ "$RC" -ne 0 ] || [ -s "$ERR" ]; then
    fail "--help: status $RC"
fi
for words in 'query FILE KEY' 'tail FILE KEY' 'write FILE KEY VALUE' 'delete FILE KEY' \
    'prepend FILE KEY VALUE' 'copy SOURCE DESTINATION' 'ifs query FILE' 'ifs write FILE VALUE' \
    'ifs prepend FILE VALUE' 'ifs delete FILE' 'cache query FILE' 'cache write FILE VALUE' \
    'cache delete FILE' 'COMMAND --help' --temp '~' '"--"' 'Exit status' TOLLVANE_PREFIX \
    'empty KEY matches every line' "'C:\\CONFIG.SYS'"; do
    if ! grep -q -F -e "$words" "$OUT"; then
        fail "--help does not mention $words"
    fi
done
if grep -q -e '-h,' "$OUT"; then
    fail '--help offers -h'
fi
if grep -q -E "(^|[^'])C:\\\\CONFIG\\.SYS" "$OUT"; then
    fail '--help shows C:\CONFIG.SYS unquoted'
fi
run delete --help
if [ "$RC" -ne 0 ] || ! grep -q 'empty KEY matches every line' "$OUT"; then
    fail "delete --help: status $RC, or nothing on the empty KEY"
fi
run ifs --help
if [ "$RC" -ne 0 ] || ! grep -q prepend "$OUT"; then
    fail "ifs --help: status $RC, or no prepend"
fi
run cache write --help
if [ "$RC" -ne 0 ] || ! grep -q -e '--temp' "$OUT" || ! grep -q VALUE "$OUT"; then
    fail "cache write --help: status $RC, or no --temp and VALUE"
fi

finish
