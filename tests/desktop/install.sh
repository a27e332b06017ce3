# An installation into a scratch prefix, as `make install PREFIX=...` makes it: the programs in
# bin/ and stripped, the help library in share/tollvane/ (where the installed program finds
# it), the desktop entry that desktop-file-validate passes, the icon as a scalable image and in
# the sizes from 16 to 256, and the manual pages.
#
#   sh install.sh PATH-OF-tollvane BUILD-DIRECTORY

set -u
if [ $# -lt 2 ] || [ ! -d "$2" ]; then
    echo "usage: $0 PATH-OF-tollvane BUILD-DIRECTORY" >&2
    exit 2
fi
BUILD=$2
FAILURES=0
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
fail() {
    printf 'FAIL: %s\n' "$*"
    FAILURES=$((FAILURES + 1))
}

P=$ROOT/usr
if ! cmake --install "$BUILD" --prefix "$P" --strip >"$ROOT/install.log" 2>&1; then
    fail "cmake --install failed"
    cat "$ROOT/install.log"
fi

for file in bin/tollvane bin/tollvane-cfg share/tollvane/TOLV.HLP \
    share/applications/tollvane.desktop share/icons/hicolor/scalable/apps/tollvane.svg \
    share/man/man1/tollvane.1 share/man/man1/tollvane-cfg.1; do
    [ -s "$P/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$P/share/icons/hicolor/${size}x${size}/apps/tollvane.png
    if [ ! -s "$icon" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    # The PNG header's width and height, four bytes each from byte 16.
    dimensions=$(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [ "$dimensions" = "${size}x${size}" ] || fail "the ${size}x${size} icon measures $dimensions"
done
[ ! -e "$P/bin/TOLV.HLP" ] || fail "TOLV.HLP is installed in bin/"
for program in tollvane tollvane-cfg; do
    if readelf -S "$P/bin/$program" 2>/dev/null | grep -q '\.symtab'; then
        fail "$program is not stripped"
    fi
done
[ "$("$P/bin/tollvane" --version)" = "tollvane 1.3" ] || fail "the installed tollvane --version"
[ "$("$P/bin/tollvane-cfg" --version)" = "tollvane-cfg 1.3" ] ||
    fail "the installed tollvane-cfg --version"
for page in tollvane tollvane-cfg; do
    if command -v man >/dev/null 2>&1; then
        warnings=$(man --warnings -l "$P/share/man/man1/$page.1" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page(1): $warnings"
    fi
done

# The installed program finds its help library in share/tollvane/: without it, a box would
# wait at the start and the picture of the main window would never be taken.
export QT_QPA_PLATFORM=offscreen TOLLVANE_PREFIX="$ROOT/prefix" XDG_CONFIG_HOME="$ROOT/config"
export HOME="$ROOT/home" TOLLVANE_SCREENSHOT="$ROOT/shot.png"
mkdir -p "$HOME"
(cd "$ROOT" && timeout 30 "$P/bin/tollvane" >"$ROOT/run.log" 2>&1)
[ -s "$ROOT/shot.png" ] || fail "the installed program did not come up without a box (help not found?)"

if command -v desktop-file-validate >/dev/null 2>&1; then
    hints=$(desktop-file-validate "$P/share/applications/tollvane.desktop" 2>&1)
    [ -z "$hints" ] || fail "desktop-file-validate: $hints"
else
    echo "desktop-file-validate not found (Debian package desktop-file-utils)"
    [ "$FAILURES" -eq 0 ] && exit 77
fi

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
exit 0
