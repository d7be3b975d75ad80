#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links (Qt base, zlib,
# FreeType, liblzma, GoogleTest) from Debian's own source packages, once per
# machine, into ~/.cache/pukhlyonysh/windows-<key>, where the key names the
# versions of the sources, of the compiler and of this script. The link
# ~/.cache/pukhlyonysh/windows points at the prefix in use; a second run with
# the same versions does nothing. Qt's host tools are Debian's, so the Qt
# source is the version of qt6-base-dev-tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${PUKH_CACHE:-$HOME/.cache/pukhlyonysh}
jobs=${PUKH_TOOLCHAIN_JOBS:-8}
mingw=x86_64-w64-mingw32
toolchain_file=$here/../../cmake/MinGW64.cmake

version() { dpkg-query -W -f='${Version}' "$1"; }

# Source packages are served once deb-src lines stand beside the deb ones.
enable_sources() {
    apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' && return
    local list=/etc/apt/sources.list.d/debian.sources
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' "$list" |
        "${as_root[@]}" tee /etc/apt/sources.list.d/pukhlyonysh-sources.sources >/dev/null
    "${as_root[@]}" apt-get update -qq
}

qt_version=$(version qt6-base-dev-tools)
zlib_version=$(version zlib1g-dev)
freetype_version=$(version libfreetype-dev)
xz_version=$(version liblzma-dev)
gtest_version=$(version googletest)
gcc_version=$(version g++-mingw-w64-x86-64-posix)
translations_version=$(version qt6-translations-l10n)
script_hash=$(cat "$0" "$toolchain_file" | sha256sum | cut -c1-12)
key=$(printf '%s\n' "$qt_version" "$zlib_version" "$freetype_version" "$xz_version" \
    "$gtest_version" "$gcc_version" "$translations_version" "$script_hash" | sha256sum | cut -c1-16)
prefix=$cache/windows-$key

if [ -f "$prefix/.complete" ]; then
    ln -sfn "windows-$key" "$cache/windows"
    exit 0
fi

echo "Building the Windows toolchain into $prefix"
started=$(date +%s)
enable_sources
work=$(mktemp -d -p "${TMPDIR:-/tmp}" pukh-toolchain.XXXXXX)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
export PUKH_WINDOWS_PREFIX=$prefix

# Unpacks a source package into $work/<package>: the version of the installed
# binaries, or, where the registry serves no source of that one (a security
# update's), the newest it serves. $prefix/SOURCES says which were built.
fetch() {  # source package, version
    local version
    for version in "$2" $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' |
        sort -u -r -V); do
        if (cd "$work" && apt-get source -qq --only-source "$1=$version" >/dev/null 2>&1); then
            echo "$1 $version" >>"$prefix/SOURCES"
            break
        fi
    done
    local folder
    folder=$(find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1)
    mv "$folder" "$work/$1"
}

cross_cmake() {  # source folder, build folder, options...
    local source=$1 build=$2
    shift 2
    nice cmake -G Ninja -S "$source" -B "$build" -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 || {
        tail -n 40 "$build.log"
        return 1
    }
    nice cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || {
        tail -n 40 "$build.log"
        return 1
    }
    cmake --install "$build" >>"$build.log" 2>&1
}

build_zlib() {
    fetch zlib "$zlib_version"
    (cd "$work/zlib" && CHOST=$mingw CC=$mingw-gcc-posix ./configure --static >/dev/null &&
        nice make -s -j "$jobs" libz.a >/dev/null)
    mkdir -p "$prefix/include" "$prefix/lib" "$prefix/licenses/zlib"
    cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
    cp "$work/zlib/libz.a" "$prefix/lib/"
    cp "$work/zlib/LICENSE" "$prefix/licenses/zlib/LICENSE"
}

build_xz() {
    fetch xz-utils "$xz_version"
    (cd "$work/xz-utils" && nice ./configure -q --host=$mingw --prefix="$prefix" \
        CC=$mingw-gcc-posix --disable-shared --enable-static --disable-xz --disable-xzdec \
        --disable-lzmadec --disable-lzmainfo --disable-lzma-links --disable-scripts \
        --disable-doc --disable-nls >/dev/null &&
        nice make -s -j "$jobs" -C src/liblzma >/dev/null 2>&1 &&
        make -s -C src/liblzma install >/dev/null)
    mkdir -p "$prefix/licenses/liblzma"
    cp "$work/xz-utils/COPYING" "$prefix/licenses/liblzma/COPYING"
}

# Without gzip support: the stage reads plain TrueType files, and FreeType's
# own copy of zlib would clash with the program's.
build_freetype() {
    fetch freetype "$freetype_version"
    sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* no gzip-compressed fonts */|' \
        "$work/freetype/include/freetype/config/ftoption.h"
    cross_cmake "$work/freetype" "$work/freetype-build" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    mkdir -p "$prefix/licenses/freetype"
    cp "$work/freetype/LICENSE.TXT" "$work/freetype/docs/FTL.TXT" "$prefix/licenses/freetype/"
}

build_gtest() {
    cross_cmake /usr/src/googletest "$work/googletest-build" -DBUILD_GMOCK=OFF \
        -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
}

# Qt base with only what the program and its tests use: Core, Gui, Widgets,
# Test, Network's local sockets (the single-instance lock), the windows and
# offscreen platform plugins. Debian's source leaves out the tablet header the
# windows plugin includes, hence no tablet events; with OpenGL off 6.4's
# windows plugin does not compile, so it stays dynamic.
build_qt() {
    fetch qt6-base "$qt_version"
    cross_cmake "$work/qt6-base" "$work/qt-build" \
        -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_opengl_dynamic=ON \
        -DFEATURE_sql_sqlite=OFF -DFEATURE_androiddeployqt=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    # Qt's own texts in Russian (its buttons and dialogs), as Debian has them.
    mkdir -p "$prefix/qt/translations"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$prefix/qt/translations/"
    mkdir -p "$prefix/licenses/qt"
    cp "$work/qt6-base/LICENSES/LGPL-3.0-only.txt" "$work/qt6-base/LICENSES/GPL-3.0-only.txt" \
        "$prefix/licenses/qt/"
}

# The small libraries first, in parallel with nothing: Qt then has the cores.
build_zlib
build_xz
build_freetype
build_gtest
build_qt

mkdir -p "$prefix/licenses/mingw-w64"
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licenses/mingw-w64/copyright"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licenses/mingw-w64/gcc-copyright" 2>/dev/null || true
echo "$(($(date +%s) - started)) s on $(nproc) cores, $jobs jobs" >"$prefix/.complete"
ln -sfn "windows-$key" "$cache/windows"
# Toolchains of other versions are not used again.
find "$cache" -maxdepth 1 -name 'windows-*' ! -name "windows-$key" -exec rm -rf {} +
echo "Windows toolchain built in $(cat "$prefix/.complete")"
