#!/bin/sh
# Installs a build into a scratch prefix, moves the build folder and then the prefix itself away,
# and plays and checks from the installed tree: the program must find its data beside itself.
#   tests/install/InstallTest.sh BUILD-DIR
set -eu
BUILD=$(cd "$1" && pwd)
SCRATCH=$(mktemp -d)
AWAY="$BUILD.away.$$"
restore() {
  [ -d "$AWAY" ] && mv "$AWAY" "$BUILD"
  rm -rf "$SCRATCH"
}
trap restore EXIT INT TERM
cmake --install "$BUILD" --prefix "$SCRATCH/prefix" >/dev/null
mv "$BUILD" "$AWAY"

run_from() {
  bin="$1/bin/ridgeline"
  env -u RIDGELINE_RESOURCES "$bin" --version | head -1 | grep -q '^ridgeline (Ridgeline) '
  env -u RIDGELINE_RESOURCES "$bin" check "$1/share/ridgeline/resources"
  out=$(cd / && env -u RIDGELINE_RESOURCES "$bin" play --headless --autoplay --levels 1 --data-dir "$SCRATCH/data-$(basename "$1")")
  echo "$out"
  echo "$out" | grep -q '^level 1: WIN'
}
run_from "$SCRATCH/prefix"
for f in share/applications/ridgeline.desktop share/icons/hicolor/scalable/apps/ridgeline.svg \
         share/metainfo/org.ridgeline.Ridgeline.metainfo.xml; do
  [ -f "$SCRATCH/prefix/$f" ] || { echo "install: $f missing" >&2; exit 1; }
done
# The tree is relocatable: a moved prefix still finds its data.
mv "$SCRATCH/prefix" "$SCRATCH/moved"
run_from "$SCRATCH/moved"
echo "install test passed"
