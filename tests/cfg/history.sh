# tollvane-cfg history: lists, shows, compares and restores the versions that Tollvane keeps of
# a file under $XDG_STATE_HOME/tollvane/history. The versions here are written the way the
# program writes them, so that the tool is checked against the format on disk.

. "$(dirname "$0")/helpers.inc"

XDG_STATE_HOME=$WORK/state
export XDG_STATE_HOME
make_drive_c
HOST_C=$(cd "$DRIVE_C" && pwd -P)
CONFIG=$HOST_C/CONFIG.SYS

printf 'BUFFERS=90\r\nFILES=20\r\n' >"$CONFIG"
chmod 640 "$CONFIG"
run history list 'C:\CONFIG.SYS'
expect 'no versions yet' 0 '' ''

make_version "$CONFIG" 1 'start of a run' 'BUFFERS=30\r\nFILES=20\r\n'
make_version "$CONFIG" 2 'Save' 'BUFFERS=50\r\nFILES=20\r\n'
run history list 'C:\CONFIG.SYS'
expect 'newest first' 0 '2\t2000-01-01 12:02:00\tSave\t22\n1\t2000-01-01 12:01:00\tstart of a run\t22\n' ''
run history list "$CONFIG"
expect 'a host path names the same history' 0 '2\t2000-01-01 12:02:00\tSave\t22\n1\t2000-01-01 12:01:00\tstart of a run\t22\n' ''

run history show 'C:\CONFIG.SYS' 1
expect 'the exact bytes' 0 'BUFFERS=30\r\nFILES=20\r\n' ''
run history show 'C:\CONFIG.SYS' 7
expect 'no such version' 1 '' 'tollvane-cfg: no version 7 of C:\\CONFIG.SYS\n'

run history diff 'C:\CONFIG.SYS' 1
expect 'against the file now' 0 '--- C:\\CONFIG.SYS (version 1)\n+++ C:\\CONFIG.SYS (now)\n@@ -1,2 +1,2 @@\n-BUFFERS=30\n+BUFFERS=90\n FILES=20\n' ''
run history diff 'C:\CONFIG.SYS' 3
expect 'diff of no such version' 1 '' 'tollvane-cfg: no version 3 of C:\\CONFIG.SYS\n'

# Restore keeps the text the file holds now as a version first, and the file's mode.
run history restore 'C:\CONFIG.SYS' 1
expect 'restore' 0 '' ''
same_bytes 'restored' "$CONFIG" 'BUFFERS=30\r\nFILES=20\r\n'
[ "$(stat -c %a "$CONFIG")" = 640 ] || fail "restore changed the mode to $(stat -c %a "$CONFIG")"
run history show 'C:\CONFIG.SYS' 3
expect 'the text before the restore is a version' 0 'BUFFERS=90\r\nFILES=20\r\n' ''
run history list 'C:\CONFIG.SYS'
if ! head -n 1 "$OUT" | grep -q '^3	.*	Restore	22$'; then
    fail 'the newest version is not the Restore'
    show "$OUT"
fi
# ... so that the restore itself can be taken back.
run history restore 'C:\CONFIG.SYS' 3
expect 'restore taken back' 0 '' ''
same_bytes 'restore taken back' "$CONFIG" 'BUFFERS=90\r\nFILES=20\r\n'

# A version file cut short is passed over; another file's folder is not read.
dir=$XDG_STATE_HOME/tollvane/history/$(key_of "$CONFIG")
head -c 40 "$dir/00000002.ver" >"$WORK/.cut" && mv "$WORK/.cut" "$dir/00000002.ver"
run history show 'C:\CONFIG.SYS' 2
expect 'a version cut short' 1 '' 'tollvane-cfg: no version 2 of C:\\CONFIG.SYS\n'
: >"$HOST_C/AUTOEXEC.BAT"
mkdir -p "$XDG_STATE_HOME/tollvane/history/$(key_of "$HOST_C/AUTOEXEC.BAT")"
cp "$dir"/*.ver "$XDG_STATE_HOME/tollvane/history/$(key_of "$HOST_C/AUTOEXEC.BAT")/"
run history list 'C:\AUTOEXEC.BAT'
expect 'a folder without its path' 0 '' ''

run history list 'Q:\CONFIG.SYS'
if [ "$RC" -ne 1 ] || [ -s "$OUT" ]; then
    fail "a drive that is not mapped: status $RC"
fi

# N is a decimal number, leading zeros allowed as the file names write them: "010" is 10, not
# 8; a number without a version is exit 1 with its message, anything else a usage error.
make_version "$CONFIG" 10 'Save' 'BUFFERS=10\r\n'
for n in 010 00000010 10; do
    run history show 'C:\CONFIG.SYS' "$n"
    expect "version $n is version ten" 0 'BUFFERS=10\r\n' ''
done
for n in 0 08 000 99999999999999999999; do
    run history show 'C:\CONFIG.SYS' "$n"
    expect "no version $n" 1 '' "tollvane-cfg: no version $(echo "$n" | sed 's/^0*//; s/^$/0/') of C:\\\\CONFIG.SYS\\n"
done

for words in 'history' 'history show C:\CONFIG.SYS' 'history show C:\CONFIG.SYS 0x1' \
    'history show C:\CONFIG.SYS 1.5' 'history restore C:\CONFIG.SYS +1' \
    'history diff C:\CONFIG.SYS two' 'history list'; do
    # shellcheck disable=SC2086
    run $words
    expect_usage_error "usage: $words"
done
finish
