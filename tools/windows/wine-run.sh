#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the build's emulator for
# its tools and tests. The Qt and MinGW runtime DLLs are on the program's
# path (unless PUKH_WINE_BARE is set: a packaged program brings its own); the
# Wine prefix is the project's own, made on first use, unless WINEPREFIX names
# another.
set -euo pipefail
cache=${PUKH_CACHE:-$HOME/.cache/pukhlyonysh}
toolchain=${PUKH_WINDOWS_PREFIX:-$cache/windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET and no HTML engine: Wine would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
[ -n "${PUKH_WINE_BARE:-}" ] ||
    export WINEPATH="Z:$toolchain/qt/bin;Z:$gcc_runtime;Z:/usr/x86_64-w64-mingw32/lib"

# Wine keeps the Linux side's QT_ variables from Windows programs and hands
# them WINEQT_ ones instead, by their Windows names.
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -o '^QT_[A-Za-z0-9_]*=')

# A prefix of ours is made anew when Wine changes (its 32-bit half coming or
# going changes the prefix's layout); one made elsewhere is used as it is.
wine_build=$(dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' wine64 wine32:i386 2>/dev/null || true)
made=$WINEPREFIX/.pukhlyonysh-made
outdated() {
    [ ! -d "$WINEPREFIX" ] || { [ -f "$made" ] && [ "$(cat "$made")" != "$wine_build" ]; }
}
if outdated; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if outdated; then
            [ -f "$made" ] && rm -rf "$WINEPREFIX"
            # The toolchain's 64-bit DLLs on the path would spoil the 32-bit half.
            env -u WINEPATH DISPLAY='' wineboot --init >/dev/null 2>&1
            wineserver --wait
            echo "$wine_build" >"$made"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# Windows has Arial, Times New Roman and Courier New; Wine has none of them,
# so their metric twins stand in, in the system's fonts folder, with the
# window font's other substitute. Qt's offscreen platform, which the window
# tests use, reads its fonts from that folder too.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ ! -e "$fonts/DejaVuSans.ttf" ]; then
    cp /usr/share/fonts/truetype/liberation2/Liberation{Sans,Serif,Mono}-*.ttf \
        /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$fonts/"
fi
export WINEQT_QPA_FONTDIR=${QT_QPA_FONTDIR:-'C:\windows\Fonts'}
exec wine "$@"
