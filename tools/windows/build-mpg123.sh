#!/usr/bin/env bash
# Cross-builds libmpg123, the MP3 decoder of movie sound, from Debian's source
# package into the prefix build-base.sh made (~/.cache/pukhlyonysh/windows),
# as a static library beside zlib's. The stamp names the source's version, the
# compiler's and this script's, so a second run with the same ones does
# nothing, and a new prefix builds it again.
set -euo pipefail
cache=${PUKH_CACHE:-$HOME/.cache/pukhlyonysh}
jobs=${PUKH_TOOLCHAIN_JOBS:-8}
mingw=x86_64-w64-mingw32
prefix=$(readlink -f "$cache/windows")

version() { dpkg-query -W -f='${Version}' "$1"; }

mpg123_version=$(version libmpg123-dev)
key=$(printf '%s\n' "$mpg123_version" "$(version g++-mingw-w64-x86-64-posix)" \
    "$(sha256sum <"$0")" | sha256sum | cut -c1-16)
stamp=$prefix/.mpg123-$key
[ -f "$stamp" ] && exit 0

# Source packages are served once deb-src lines stand beside the deb ones.
enable_sources() {
    apt-cache showsrc mpg123 2>/dev/null | grep -q '^Package:' && return
    local list=/etc/apt/sources.list.d/debian.sources
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' "$list" |
        "${as_root[@]}" tee /etc/apt/sources.list.d/pukhlyonysh-sources.sources >/dev/null
    "${as_root[@]}" apt-get update -qq
}

echo "Building libmpg123 for Windows into $prefix"
started=$(date +%s)
enable_sources
work=$(mktemp -d -p "${TMPDIR:-/tmp}" pukh-mpg123.XXXXXX)
trap 'rm -rf "$work"' EXIT
rm -f "$prefix"/.mpg123-*

# The registry serves no upstream signature (.asc) that the .dsc names, so
# apt-get stops short of unpacking; the files it did fetch are checked
# against the signed index, and dpkg-source unpacks and patches them. Where
# the installed version's source is not served (a security update's), the
# newest served is used.
for source_version in "$mpg123_version" $(apt-cache showsrc --only-source mpg123 |
    sed -n 's/^Version: //p' | sort -u -r -V); do
    (cd "$work" && apt-get source -qq --download-only --only-source \
        "mpg123=$source_version" >/dev/null 2>&1) || true
    dsc=$(find "$work" -maxdepth 1 -name "mpg123_${source_version#*:}.dsc" | head -n 1)
    [ -n "$dsc" ] && break
done
[ -n "$dsc" ] || { echo "No source of mpg123 is served" >&2; exit 1; }
(cd "$work" && dpkg-source -q --no-check -x "$dsc" mpg123 >/dev/null)
sed -i '/^mpg123 /d' "$prefix/SOURCES"
echo "mpg123 $source_version" >>"$prefix/SOURCES"

# Only the decoder: no player, output modules or network code.
(cd "$work/mpg123" && nice ./configure -q --host=$mingw --prefix="$prefix" \
    CC=$mingw-gcc-posix --disable-shared --enable-static --disable-modules \
    --disable-network >"$work/configure.log" 2>&1 &&
    nice make -s -j "$jobs" src/libmpg123/libmpg123.la >"$work/make.log" 2>&1) || {
    tail -n 40 "$work/configure.log" "$work/make.log"
    exit 1
}
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/licenses/mpg123"
cp "$work/mpg123/src/libmpg123/mpg123.h" "$work/mpg123/src/libmpg123/fmt123.h" "$prefix/include/"
cp "$work/mpg123/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
cp "$work/mpg123/COPYING" "$prefix/licenses/mpg123/COPYING"
echo "$(($(date +%s) - started)) s on $(nproc) cores, $jobs jobs" >"$stamp"
echo "libmpg123 built in $(cat "$stamp")"
