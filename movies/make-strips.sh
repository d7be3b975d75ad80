#!/bin/sh
# Draws six frames spread over each movie's loop, side by side, into
# docs/movies/<name>.png, using swfrender from the given build's app folder.
# Usage: movies/make-strips.sh BUILD_APP_DIR [SIZE]   (SIZE in pixels, default 150)
set -eu
app=${1:?usage: make-strips.sh BUILD_APP_DIR [SIZE]}
size=${2:-150}
out=$(cd "$(dirname "$0")/.." && pwd)/docs/movies
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
for movie in "$app"/pic/*.swf; do
    name=$(basename "$movie" .swf)
    frames=$("$app/swfrender" "$movie" --info | awk '/^frames:/ { print $2 }')
    pictures=""
    for i in 0 1 2 3 4 5; do
        frame=$((1 + i * frames / 6))
        "$app/swfrender" "$movie" --frame "$frame" --size "${size}x${size}" -o "$work/$name-$i.png"
        pictures="$pictures $work/$name-$i.png"
    done
    # shellcheck disable=SC2086
    convert $pictures +append -strip "$out/$name.png"
done
