#!/usr/bin/env bash
# Installs the Debian 12 packages that are not there yet.
#   install-deps.sh run    what building and running the pet needs
#   install-deps.sh test   that, plus what the tests, benchmarks, fuzzers and
#                          the .deb package need, and the Windows build
#   install-deps.sh windows what the Windows build, its packages and Wine need
set -euo pipefail

run_packages=(
    g++ cmake ninja-build pkg-config zlib1g-dev libfreetype-dev libfontconfig-dev liblzma-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev libxcb-xfixes0-dev libxcb-shape0-dev
    libmpg123-dev qt6-multimedia-dev
    fonts-liberation2 fonts-dejavu-core qt6-translations-l10n qt6-wayland
)
test_packages=(
    libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth openbox trayer xdotool wmctrl x11-utils imagemagick python3 weston
    dpkg-dev file desktop-file-utils appstream dbus-daemon python3-dbus python3-gi
    dbus-bin at-spi2-core python3-pyatspi
    pulseaudio pulseaudio-utils
)
# The cross compilers, Qt's host tools, GoogleTest's source, Wine and NSIS;
# dpkg-dev unpacks the source packages the Windows libraries are built from.
# NSIS installers are 32-bit programs, which only Wine's 32-bit half runs.
windows_packages=(
    g++-mingw-w64-x86-64-posix qt6-base-dev-tools googletest dpkg-dev wine wine64 wine32:i386
    nsis xvfb xauth openbox trayer xdotool x11-utils python3 pulseaudio pulseaudio-utils
)

packages=("${run_packages[@]}")
case "${1:-run}" in
    test) packages+=("${test_packages[@]}" "${windows_packages[@]}") ;;
    windows) packages+=("${windows_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
