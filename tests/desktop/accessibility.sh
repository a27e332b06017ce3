# What a screen reader finds of the desktop program, read through the desktop's accessibility
# service (AT-SPI) on a virtual X display, as a screen reader reads it: the box that the program
# shows at its start, with its text; every page of the notebook, turned to through its tab, with
# a name for each of its controls (no mnemonic mark in it) and the state of each check box and
# radio button; the status line as the window's status bar. A second run at twice the scale on
# a 1280x900 screen finds the main window, its Save, Exit and Help buttons and the help window
# within the screen.
#
#   sh accessibility.sh PATH-OF-tollvane
#
# Needs the Debian packages xvfb, dbus, at-spi2-core and python3-pyatspi (exit 77 without them).

set -u
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PATH-OF-tollvane" >&2
    exit 2
fi
TOLLVANE=$1
PYTHON=/usr/bin/python3
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher "$PYTHON"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
if ! "$PYTHON" -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed"
    exit 77
fi

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
export TOLLVANE_PREFIX="$ROOT/prefix"
export XDG_CONFIG_HOME="$ROOT/config"
export XDG_STATE_HOME="$ROOT/state"
export HOME="$ROOT/home"
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR
mkdir -p "$ROOT/bin" "$HOME" "$ROOT/runtime"
chmod 700 "$ROOT/runtime"
cp "$TOLLVANE" "$ROOT/bin/tollvane"
# The help library beside the program, as the build puts it.
cp "$(dirname "$TOLLVANE")/TOLV.HLP" "$ROOT/bin/" 2>/dev/null || true

cat >"$ROOT/read.py" <<'END'
import sys
import time

import pyatspi

mode = sys.argv[1]
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def wait_for(find, what, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("never found " + what + "; the program shows: %s" %
         [(w.getRoleName(), w.name) for w in (application() or []) if w is not None])
    sys.exit(1)


def tree(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from tree(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and (app.name or "").lower() == "tollvane":
            return app
    return None


def window(app, starts):
    for child in app:
        if child is not None and (child.name or "").startswith(starts):
            return child
    return None


def states(node):
    return node.getState().getStates()


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click", "SetFocus") or action.nActions == 1:
            action.doAction(i)
            return
    action.doAction(0)


def named(root, role, name):
    for node in tree(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


app = wait_for(application, "the program among the accessible applications")

def answer_start_box():
    # The box of the start names the file that cannot be read; a screen reader reads its text.
    box = wait_for(lambda: next((w for w in app if w is not None and
                                 w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)), None),
                   "the box at the start")
    texts = " ".join(n.name or "" for n in tree(box) if n.getRole() == pyatspi.ROLE_LABEL)
    if "NOFILE.BAT" not in texts:
        fail("the box's text is not read: " + texts)
    ok = next((n for n in tree(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if ok is None:
        fail("the box has no button")
        sys.exit(1)
    press(ok)


answer_start_box()
main = wait_for(lambda: next((w for w in app if w is not None and (w.name or "").startswith(
    "Tollvane") and not w.name.startswith("Tollvane Help")), None), "the main window")
book = wait_for(lambda: next((n for n in tree(main)
                              if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST), None), "the notebook")
tabs = [book.getChildAtIndex(i) for i in range(book.childCount)]
tabs = [t for t in tabs if t is not None and t.getRole() == pyatspi.ROLE_PAGE_TAB]

if mode == "pages":
    if len(tabs) != 11 or tabs[0].name != "Shell":
        fail("the notebook's tabs: %s" % [t.name for t in tabs])
    controls = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
                pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST)
    boxes = 0
    checked = 0
    for tab in tabs:
        press(tab)
        wait_for(lambda: tab if pyatspi.STATE_SELECTED in states(tab) else None,
                 "the %s page on top" % tab.name)
        page = wait_for(lambda: next((n for n in tree(book) if n.getRole() != pyatspi.ROLE_PAGE_TAB
                                      and n.name == tab.name
                                      and pyatspi.STATE_SHOWING in states(n)), None),
                        "the %s page" % tab.name)
        found = 0
        for node in tree(page):
            if node.getRole() not in controls or node is page:
                continue
            found += 1
            name = node.name or ""
            if not name.strip() or "~" in name or "&" in name:
                fail("%s page: a %s is named \"%s\"" % (tab.name, node.getRoleName(), name))
            if node.getRole() in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON):
                boxes += 1
                if pyatspi.STATE_CHECKED in states(node):
                    checked += 1
        if tab.name != "About" and found == 0:
            fail("%s page: no controls found" % tab.name)
    if boxes == 0 or checked == 0:
        fail("check boxes and radio buttons: %d found, %d said to be checked" % (boxes, checked))
    status = next((n for n in tree(main) if n.getRole() == pyatspi.ROLE_STATUS_BAR), None)
    if status is None:
        fail("no status bar")
    elif not any("CONFIG.SYS" in (n.name or "") for n in tree(status)):
        fail("the status bar does not name CONFIG.SYS")
else:
    # At twice the scale on a screen of 1280 by 900: the window, Save, Exit and Help lie within
    # the screen without scrolling, and the help window opens within it too. The places are
    # told in the desktop's scaled units: the screen is 640 by 450 of them.
    scale = float(sys.argv[4])
    screen = (0, 0, int(int(sys.argv[2]) / scale), int(int(sys.argv[3]) / scale))
    frame = extents(main)
    print("screen %s, main window %s" % (screen, frame))
    if not inside(frame, screen):
        fail("the main window %s lies outside the screen %s" % (frame, screen))
    for name in ("Save", "Exit", "Help"):
        button = named(main, pyatspi.ROLE_PUSH_BUTTON, name)
        if button is None:
            fail("no %s button" % name)
        elif not inside(extents(button), frame) or pyatspi.STATE_SHOWING not in states(button):
            fail("%s at %s is not in the window %s" % (name, extents(button), frame))
    press(named(main, pyatspi.ROLE_PUSH_BUTTON, "Help"))
    help_window = wait_for(lambda: window(app, "Tollvane Help"), "the help window")
    if not inside(extents(help_window), screen):
        fail("the help window %s lies outside the screen %s" % (extents(help_window), screen))

press(named(main, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
sys.exit(1 if failures else 0)
END

FAILURES=0
# Runs the program on a virtual screen WIDTHxHEIGHT at SCALE with its own session and
# accessibility buses, while read.py reads it in MODE; the environment given goes to the program.
run() {
    mode=$1 size=$2 scale=$3
    shift 3
    width=${size%x*}
    height=${size#*x}
    cat >"$ROOT/session.sh" <<END
set -u
# Xvfb picks a free display itself and writes its number once it takes connections, which on a
# busy machine can take a while.
: >"$ROOT/display"
Xvfb -displayfd 3 -screen 0 ${size}x24 -nolisten tcp 3>"$ROOT/display" >/dev/null 2>&1 &
xvfb=\$!
for i in \$(seq 600); do [ -s "$ROOT/display" ] && break; sleep 0.1; done
if [ ! -s "$ROOT/display" ]; then
    echo "FAIL: the virtual screen did not start"
    kill \$xvfb 2>/dev/null
    exit 1
fi
export DISPLAY=:\$(head -n 1 "$ROOT/display")
export XDG_RUNTIME_DIR="$ROOT/runtime"
# The session's programs start on this display, and the desktop says that assistive
# technology is in use, as it does when the user turns a screen reader on.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR >/dev/null 2>&1
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \\
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \\
    variant:boolean:true >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
(cd "$ROOT/bin" && exec env $* ./tollvane 'C:\\CONFIG.SYS' 'C:\\NOFILE.BAT') >"$ROOT/out" 2>&1 &
program=\$!
timeout 120 "$PYTHON" "$ROOT/read.py" $mode $width $height $scale
status=\$?
waited=0
while kill -0 \$program 2>/dev/null && [ \$waited -lt 20 ]; do sleep 0.5; waited=\$((waited + 1)); done
if kill -0 \$program 2>/dev/null; then
    echo "FAIL: the program did not end after Exit"
    kill \$program
    status=1
fi
kill \$xvfb 2>/dev/null
exit \$status
END
    if ! dbus-run-session -- sh "$ROOT/session.sh"; then
        echo "($mode) the program said:"
        cat "$ROOT/out"
        FAILURES=$((FAILURES + 1))
    fi
}

run pages 1280x1024 1
rm -rf "$XDG_CONFIG_HOME"
run scaled 1280x900 2 QT_SCALE_FACTOR=2

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES run(s) failed"
    exit 1
fi
exit 0
