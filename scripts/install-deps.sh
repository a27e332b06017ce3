#!/bin/sh
# Installs the Debian packages that building and testing Tollvane need, when they are missing.
# Disk images are opened through libguestfs, whose appliance boots the kernel of
# linux-image-amd64 and holds the JFS tools of libguestfs-jfs; fuse3 mounts their files.
set -eu
packages="cmake make g++ pkg-config desktop-file-utils qt6-base-dev libcli11-dev libgtest-dev libgmock-dev clang-14 libclang-rt-14-dev libbenchmark-dev xvfb dbus at-spi2-core python3-pyatspi dpkg-dev file appstream libacl1-dev libguestfs-dev libguestfs-tools libguestfs-jfs linux-image-amd64 qemu-utils fuse3"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
