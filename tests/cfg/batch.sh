# tollvane-cfg batch: one command a line on standard input, quoted as in the shell, each
# followed by its "tollvane-cfg: exit N"; the batch's status is 0 when every command exited 0
# or 3, else the first other status. The drive options before it hold for every command.

. "$(dirname "$0")/helpers.inc"

make_drive_c
printf 'BASEDEV=IBM1S506.ADD\r\nBASEDEV=BROKEN.ADD\r\nBUFFERS=30\r\n' >"$DRIVE_C/CONFIG.SYS"

# The repair of a system that no longer boots: only the broken driver's line goes.
cat >"$WORK/repair" <<'END'
# remarks and blank lines are passed over

delete 'C:\CONFIG.SYS' 'BASEDEV=BROKEN.ADD'
query "C:\\CONFIG.SYS" BUFFERS=
query C:\\CONFIG.SYS FILES=
write 'C:\CONFIG.SYS' "SET  X=" 'a b'
END
"$CFG" batch <"$WORK/repair" >"$OUT" 2>"$ERR"
RC=$?
expect 'a batch whose commands exit 0 or 3' 0 \
    'tollvane-cfg: exit 0\n30\ntollvane-cfg: exit 0\ntollvane-cfg: exit 3\ntollvane-cfg: exit 0\n' ''
same_bytes 'the repaired file' "$DRIVE_C/CONFIG.SYS" \
    'BASEDEV=IBM1S506.ADD\r\nBUFFERS=30\r\nSET  X=a b\r\n'

# The first status other than 0 and 3 is the batch's; the commands after it still run.
printf '%s\n' "query 'Q:\\CONFIG.SYS' X=" "write 'C:\\CONFIG.SYS' 'BUFFERS=' 40" \
    "write 'C:\\CONFIG.SYS'" "query 'C:\\CONFIG.SYS' 'unclosed" >"$WORK/failing"
"$CFG" batch <"$WORK/failing" >"$OUT" 2>"$ERR"
RC=$?
[ "$RC" -eq 1 ] || fail "a batch with a failed command exited $RC, not 1"
same_bytes 'the exit lines' "$OUT" \
    'tollvane-cfg: exit 1\ntollvane-cfg: exit 0\ntollvane-cfg: exit 2\ntollvane-cfg: exit 2\n'
grep -q 'drive Q: is not mapped' "$ERR" || fail 'the failed command says why'
grep -q "a ' is not closed" "$ERR" || fail 'an unclosed quote is told'
grep -q '^BUFFERS=40' "$DRIVE_C/CONFIG.SYS" || fail 'the command after a failure ran'

# --drive before batch maps a directory for every command; batch takes no arguments.
mkdir "$WORK/d"
printf 'FILES=20\n' >"$WORK/d/CONFIG.SYS"
echo "write 'D:\\CONFIG.SYS' FILES= 30" | "$CFG" --drive "D=$WORK/d" batch >"$OUT" 2>"$ERR"
RC=$?
expect 'a batch on a drive given for it' 0 'tollvane-cfg: exit 0\n' ''
same_bytes 'the file on the given drive' "$WORK/d/CONFIG.SYS" 'FILES=30\n'
run batch extra
[ "$RC" -eq 2 ] || fail "batch with an argument exited $RC, not 2"

finish
