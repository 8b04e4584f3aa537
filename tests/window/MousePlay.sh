#!/bin/sh
# Plays the game in a real window under Xvfb with the mouse (driven by xdotool) and reads the
# trace: the menu's play button, the start control, then holding and releasing to fire at a stop.
#   MousePlay.sh RIDGELINE RESOURCES
set -eu
BIN=$1
RES=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "MousePlay: $tool is not installed (scripts/install-deps --all installs it)"; exit 1; }
done
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT

cat > "$DIR/drive.sh" <<'DRIVE'
set -eu
BIN=$1; RES=$2; DIR=$3
TRACE="$DIR/trace.jsonl"
"$BIN" --resources "$RES" --data-dir "$DIR/data" --trace "$TRACE" --window 1280x720 --frames 7200 &
GAME=$!
# Waits (up to 60 s) for a pattern in the trace.
waitfor() {
  n=0
  until grep -q "$1" "$TRACE" 2>/dev/null; do
    n=$((n + 1))
    if [ $n -gt 600 ]; then echo "MousePlay: never saw $1"; kill $GAME 2>/dev/null || true; exit 1; fi
    sleep 0.1
  done
}
WIN=$(xdotool search --sync --onlyvisible --name "Ridgeline" | head -1)
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
# The menu: its play button sits 20 px above the centre (window pixels count from the top).
waitfor '"event":"scene","name":"menu"'
sleep 0.5
click 640 340
waitfor '"event":"scene","name":"main"'
# The opening curtain lifts within 2 s; then the start control (40 px below the centre).
waitfor '"name":"start","shown":true'
sleep 2.5
click 640 400
waitfor '"value":"PLAYER_MOVING"'
waitfor '"value":"COVER"'
# Hold to stand up and fire, then lift to drop into cover.
xdotool mousemove --window "$WIN" 640 200 mousedown 1
waitfor '"value":"SHOOTING"'
sleep 0.5
xdotool mouseup 1
n=0
until [ "$(grep -c '"value":"COVER"' "$TRACE")" -ge 2 ]; do
  n=$((n + 1)); [ $n -gt 300 ] && { echo "MousePlay: no return to cover"; kill $GAME; exit 1; }
  sleep 0.1
done
# TERM, not INT: a job started with & by a non-interactive shell ignores SIGINT, and the game
# would otherwise run on to its frame limit.
kill $GAME 2>/dev/null || true
xdotool key --window "$WIN" Escape 2>/dev/null || true
wait $GAME || true
DRIVE

xvfb-run -a -s "-screen 0 1280x720x24" sh "$DIR/drive.sh" "$BIN" "$RES" "$DIR"
grep -q '"event":"shot"' "$DIR/trace.jsonl" || { echo "MousePlay: the held finger fired no shot"; exit 1; }
echo "MousePlay: menu, start, walk, cover, shooting and cover again, all from the mouse"
