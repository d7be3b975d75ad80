#!/usr/bin/env bash
# Runs a test with PUKH_FULL_FOLDER naming a folder on a small file system
# that is full: a file.ini in it, and a filler taking the rest. Mounting needs
# the superuser; elsewhere the test runs without it and skips.
set -uo pipefail
mount_point=$(mktemp -d)
cleanup() {
    umount "$mount_point" 2>/dev/null
    rmdir "$mount_point"
}
trap cleanup EXIT
if mount -t tmpfs -o size=64k tmpfs "$mount_point" 2>/dev/null; then
    printf '[param]\r\nnastr=5\r\n[mine]\r\nkeep=this\r\n' >"$mount_point/file.ini"
    dd if=/dev/zero of="$mount_point/filler" bs=4k 2>/dev/null
    export PUKH_FULL_FOLDER="Z:$mount_point"
fi
"$@"
