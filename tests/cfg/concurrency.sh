# Many tollvane-cfg writers on one file at the same moment: every update lands, in some order,
# and the file is never torn: each change holds the file's lock from its reading to its
# replacing, with a temporary file of its own.

. "$(dirname "$0")/helpers.inc"

WRITERS=16
ROUNDS=4
F=$WORK/CONFIG.SYS
i=1
while [ $i -le 300 ]; do
    printf 'REM line %d of a long CONFIG.SYS, to be kept as it is\r\n' $i
    i=$((i + 1))
done >"$WORK/original"
{ printf 'FILES=20\r\n'; cat "$WORK/original"; printf 'BUFFERS=30\r\n'; } >"$F"

# Each writer sets its own statement, round after round; a lost update would leave an older
# round's value or no statement at all.
pids=
i=1
while [ $i -le $WRITERS ]; do
    (
        r=1
        while [ $r -le $ROUNDS ]; do
            "$CFG" write "$F" "SET WRITER$i=" "round $r" >/dev/null 2>"$WORK/err.$i.$r" ||
                echo "writer $i round $r: exit $?" >>"$WORK/failed"
            r=$((r + 1))
        done
    ) &
    pids="$pids $!"
    i=$((i + 1))
done

running() {
    for pid in $pids; do
        if kill -0 "$pid" 2>/dev/null; then
            return 0
        fi
    done
    return 1
}

# Meanwhile the file is read again and again: its own lines are always there, whole and in
# order.
checks=0
while running; do
    cp "$F" "$WORK/seen"
    sed -n '2,301p' "$WORK/seen" >"$WORK/seen-lines"
    if ! cmp -s "$WORK/seen-lines" "$WORK/original"; then
        fail "a reader saw a torn file"
        show "$WORK/seen" | head -20
        break
    fi
    checks=$((checks + 1))
done
wait

if [ -s "$WORK/failed" ]; then
    fail "writers failed: $(cat "$WORK/failed")"
    cat "$WORK"/err.* | head -5
fi
sed -n '1,302p' "$F" >"$WORK/head"
{ printf 'FILES=20\r\n'; cat "$WORK/original"; printf 'BUFFERS=30\r\n'; } >"$WORK/expected-head"
if ! cmp -s "$WORK/head" "$WORK/expected-head"; then
    fail "the file's own lines changed"
fi
i=1
while [ $i -le $WRITERS ]; do
    n=$(grep -c "^SET WRITER$i=round $ROUNDS.\$" "$F")
    if [ "$n" -ne 1 ]; then
        fail "writer $i: its last update is there $n times"
    fi
    i=$((i + 1))
done
lines=$(wc -l <"$F")
if [ "$lines" -ne $((302 + WRITERS)) ]; then
    fail "the file has $lines lines, expected $((302 + WRITERS))"
fi
# Nothing of the writers is left beside the file.
left=$(ls -A "$WORK" | grep -c '^~')
if [ "$left" -ne 0 ]; then
    fail "files left beside it: $(ls -A "$WORK" | grep '^~' | tr '\n' ' ')"
fi
if [ "$checks" -eq 0 ]; then
    fail "the file was never read while the writers ran"
fi

# A restore and a writer at the same moment: each holds the file's lock from its read to its
# rename, so the writer's statement is either in the file (it wrote after the restore) or in
# the version that the restore kept of the text it replaced (it wrote before); never lost. Fewer
# rounds than the 100 versions kept, so that version 1 stays.
XDG_STATE_HOME=$WORK/state
export XDG_STATE_HOME
R=$WORK/RESTORED.SYS
printf 'FILES=20\r\n' >"$R"
HOST_R=$(cd "$WORK" && pwd -P)/RESTORED.SYS
make_version "$HOST_R" 1 'Save' 'FILES=20\r\nREM as it was\r\n'
round=1
while [ $round -le 90 ]; do
    "$CFG" history restore "$R" 1 >/dev/null 2>"$WORK/restore.err" &
    restorer=$!
    "$CFG" write "$R" "SET ROUND=" "$round" >/dev/null 2>"$WORK/write.err" || fail "round $round: the write failed: $(cat "$WORK/write.err")"
    wait $restorer || fail "round $round: the restore failed: $(cat "$WORK/restore.err")"
    newest=$("$CFG" history list "$R" | head -1 | cut -f1)
    if ! grep -q "^SET ROUND=$round.\$" "$R" &&
        ! "$CFG" history show "$R" "$newest" | grep -q "^SET ROUND=$round.\$"; then
        fail "round $round: the write is neither in the file nor in the newest version"
        break
    fi
    round=$((round + 1))
done

finish
