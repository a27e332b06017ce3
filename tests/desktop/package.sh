# The Debian package that `make package` makes (cmake/Package.cmake): named tollvane, with its
# dependencies declared, holding in /usr exactly what `make install` installs (stripped
# programs, the help library where the installed program finds it, the desktop entry, the
# AppStream metainfo that appstreamcli validate passes, the icons, the manual pages). It is
# unpacked into a scratch root with dpkg-deb -x, and the program is run from there.
#
#   sh package.sh PATH-OF-tollvane BUILD-DIRECTORY

set -u
if [ $# -lt 2 ] || [ ! -d "$2" ]; then
    echo "usage: $0 PATH-OF-tollvane BUILD-DIRECTORY" >&2
    exit 2
fi
BUILD=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        # scripts/install-deps.sh installs them: Debian packages cmake, dpkg-dev, file, appstream
        # and desktop-file-utils.
        echo "$tool not found"
        exit 77
    fi
done
FAILURES=0
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
fail() {
    printf 'FAIL: %s\n' "$*"
    FAILURES=$((FAILURES + 1))
}

if ! cpack -G DEB -B "$ROOT/out" --config "$BUILD/CPackConfig.cmake" >"$ROOT/cpack.log" 2>&1; then
    cat "$ROOT/cpack.log"
    echo "FAIL: cpack did not make the package"
    exit 1
fi
DEB=$ROOT/out/tollvane_1.3_$(dpkg --print-architecture).deb
if [ ! -s "$DEB" ]; then
    echo "FAIL: no $(basename "$DEB"); made: $(ls "$ROOT/out")"
    exit 1
fi

# The control fields.
field() {
    dpkg-deb -f "$DEB" "$1"
}
[ "$(field Package)" = tollvane ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.3 ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    field Depends | tr ',' '\n' | grep -q "^ *$library\( \|$\)" ||
        fail "Depends does not name $library: $(field Depends)"
done

# The layout: every file that the install rules put into PREFIX, and nothing else.
dpkg-deb -x "$DEB" "$ROOT/root"
if ! cmake --install "$BUILD" --prefix "$ROOT/installed/usr" >"$ROOT/install.log" 2>&1; then
    cat "$ROOT/install.log"
    fail "cmake --install failed"
fi
(cd "$ROOT/root" && find . -type f | sort) >"$ROOT/packaged.txt"
(cd "$ROOT/installed" && find . -type f | sort) >"$ROOT/installed.txt"
if ! diff -u "$ROOT/installed.txt" "$ROOT/packaged.txt" >"$ROOT/layout.diff"; then
    fail "the package's files differ from make install's:"
    cat "$ROOT/layout.diff"
fi
P=$ROOT/root/usr
for file in bin/tollvane bin/tollvane-cfg share/tollvane/TOLV.HLP \
    share/applications/tollvane.desktop share/metainfo/org.tollvane.Tollvane.metainfo.xml \
    share/icons/hicolor/scalable/apps/tollvane.svg share/icons/hicolor/256x256/apps/tollvane.png \
    share/man/man1/tollvane.1 share/man/man1/tollvane-cfg.1; do
    [ -s "$P/$file" ] || fail "the package lacks /usr/$file"
done
for program in tollvane tollvane-cfg; do
    if readelf -S "$P/bin/$program" 2>/dev/null | grep -q '\.symtab'; then
        fail "$program is not stripped"
    fi
    [ -x "$P/bin/$program" ] || fail "$program cannot be run"
done

# The metainfo describes the desktop entry that the package holds, with screenshots. The
# network is not reached: the test runs where only the package archive is.
METAINFO=$P/share/metainfo/org.tollvane.Tollvane.metainfo.xml
if ! appstreamcli validate --no-net "$METAINFO" >"$ROOT/validate.log" 2>&1; then
    fail "appstreamcli validate: $(cat "$ROOT/validate.log")"
fi
grep -q '<launchable type="desktop-id">tollvane.desktop</launchable>' "$METAINFO" ||
    fail "the metainfo does not launch tollvane.desktop"
grep -q '<screenshot type="default">' "$METAINFO" || fail "the metainfo has no screenshot"
hints=$(desktop-file-validate "$P/share/applications/tollvane.desktop" 2>&1)
[ -z "$hints" ] || fail "desktop-file-validate: $hints"

# The programs run from the scratch root, and the desktop program finds its help library in
# share/tollvane/ (without it a box would wait at the start and no picture would be taken).
[ "$("$P/bin/tollvane" --version)" = "tollvane 1.3" ] || fail "the packaged tollvane --version"
[ "$("$P/bin/tollvane-cfg" --version)" = "tollvane-cfg 1.3" ] ||
    fail "the packaged tollvane-cfg --version"
export QT_QPA_PLATFORM=offscreen TOLLVANE_PREFIX="$ROOT/prefix" XDG_CONFIG_HOME="$ROOT/config"
export HOME="$ROOT/home" XDG_STATE_HOME="$ROOT/state" TOLLVANE_SCREENSHOT="$ROOT/shot.png"
mkdir -p "$HOME"
(cd "$ROOT" && timeout 30 "$P/bin/tollvane" >"$ROOT/run.log" 2>&1)
[ -s "$ROOT/shot.png" ] || fail "the packaged program did not come up without a box: $(cat "$ROOT/run.log")"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
fi
exit 0
