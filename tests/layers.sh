#!/bin/sh
# The layers point one way: frame (app) -> pages -> dialogs -> kit -> engine -> platform/base,
# and the window system and displays (platform) below the kit. Fails, naming the line, when a
# source includes a header of a layer above its own.
cd "$(dirname "$0")/.." || exit 2
status=0
# check FOLDER ALLOWED...: every project include of FOLDER names one of the ALLOWED folders (or
# headers).
check() {
    folder=$1
    shift
    pattern=$(printf '%s|' "$@")
    pattern="^#include \"(${pattern%|})[/\"]"
    bad=$(grep -rnE '^#include "' "$folder" --include='*.h' --include='*.cpp' |
        grep -vE ":[0-9]+:${pattern#^}")
    if [ -n "$bad" ]; then
        echo "$folder includes from a higher layer:"
        echo "$bad"
        status=1
    fi
}
# The base services implement their part of the platform interface.
check platform/base platform/base resources platform/os2_types.h platform/base_services.h \
    platform/pm.h
check platform/images platform/images platform/base
check engine engine platform/base
check check check engine platform/base
check history history engine platform/base platform/os2_types.h platform/base_services.h
check platform platform resources
check kit kit check history engine platform
check dialogs dialogs kit check history engine platform
check pages pages dialogs kit history engine platform
check app app pages dialogs kit check history engine platform
check cfg cfg check history engine platform/base platform/images
# The fuzzing harnesses stand outside the program and may reach any layer below the kit.
check fuzz fuzz engine platform
[ "$status" -eq 0 ] && echo "layers point one way"
exit "$status"
