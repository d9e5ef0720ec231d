#!/usr/bin/env bash
# The album maker end to end under a virtual X display: the real program and Qt's own
# dialogs driven by xdotool (three pictures added as a folder, a fourth dragged onto
# the film strip from another program and deleted with the Delete key, titles and a
# style chosen, Autoplay cleared, a save path chosen, the project saved with Ctrl+S,
# the program closed and opened again on the project file, Create Album), then the
# album played by the player test, whose next button must lead to the third picture.
# Arguments: pictavo, regsvr, libvantor.so, artifacts folder, player test folder, the
# drag source (a window that drags the file it is given, as a file manager does).
# Run it under xvfb-run; a screenshot of the window is kept in the artifacts folder.
set -euo pipefail
pictavo=$1 regsvr=$2 vantor=$3 artifacts=$4 player=$5 drag_source=$6
mkdir -p "$artifacts"
dir=$(mktemp -d)
pid=""
source_pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$source_pid" ] && kill "$source_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
export VANTOR_REGISTRY="$dir/registry.reg"
"$regsvr" "$vantor" >/dev/null

mkdir "$dir/pictures"
n=0
for colour in red green blue; do
  n=$((n + 1))
  ffmpeg -loglevel error -f lavfi -i "color=c=$colour:s=320x200" -frames:v 1 "$dir/pictures/$n-$colour.jpg"
done
mkdir "$dir/dropped"
ffmpeg -loglevel error -f lavfi -i "color=c=yellow:s=320x200" -frames:v 1 "$dir/dropped/yellow.jpg"

fail() {
  echo "FAIL: $*" >&2
  import -window root "$artifacts/window-failure.png" || true
  exit 1
}
# Waits for a top-level window by its exact title; prints its id.
window() { timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || fail "no window '$1'"; }
click() {
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}
type_text() {
  xdotool type --delay 5 "$1"
  sleep 0.2
}
# Answers the file or folder dialog of that title with a path and waits until it closes.
# On a busy machine the first keys can arrive before the dialog has the focus: then
# the dialog warns about the path, and the warning is closed and the path typed again.
answer() {
  local dialog
  dialog=$(window "$1")
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus)" = "$dialog" ] && break
    sleep 0.2
  done
  for _ in 1 2 3; do
    sleep 0.5
    xdotool key ctrl+a
    type_text "$2"
    xdotool key Return
    for _ in $(seq 20); do
      sleep 0.2
      xdotool search --onlyvisible --name "^$1\$" | grep -qx "$dialog" || return 0
    done
    xdotool key Return
  done
  fail "the dialog '$1' stayed open"
}
# The colour of the window's pixel at x y, as #RRGGBB.
pixel() {
  import -window root "$dir/screen.png"
  convert "$dir/screen.png" -crop "1x1+$((X + $1))+$((Y + $2))" +repage txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}
# Waits until the pixel at x y is near #RRGGBB (each channel within 48).
wait_pixel() {
  local seen
  for _ in $(seq 50); do
    seen=$(pixel "$1" "$2")
    python3 -c "import sys; a, b = sys.argv[1][1:], sys.argv[2][1:]; sys.exit(any(abs(int(a[i:i+2], 16) - int(b[i:i+2], 16)) > 48 for i in (0, 2, 4)))" "$seen" "$3" && return 0
    sleep 0.2
  done
  fail "$4 (the pixel at $1,$2 is $seen, not $3)"
}
# Gives the selected picture a title and the first arrow style, then selects thumbnail $2.
# Exit, asking nothing, ends the program within 20 s with status 0.
exit_program() {
  click 727 474  # cmdExit
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "$1"
  wait "$pid" || fail "the program ended with status $?"
}
options() {
  click 589 192
  xdotool key ctrl+a
  type_text "$1"
  click 470 224
  xdotool key Down
  sleep 0.2
  click $((67 + 107 * $2)) 66
}

# Qt keeps its D-Bus connection to the end of the process: no leak check here.
ASAN_OPTIONS=detect_leaks=0 "$pictavo" &
pid=$!
main=$(window Pictavo2004)
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 776 ] && [ "$HEIGHT" = 492 ] || fail "the window is ${WIDTH}x$HEIGHT"
[ "$X" = 124 ] && [ "$Y" = 138 ] || fail "the window is at $X,$Y, not centred on the 1024 x 768 screen"

click 447 152  # cmdAddDirectory
answer "Choose Folder" "$dir/pictures"
# A picture dragged from the other program onto thumbnail 4, right of the last
# picture, comes fourth; Delete on its thumbnail takes it out again.
ASAN_OPTIONS=detect_leaks=0 "$drag_source" "$dir/dropped/yellow.jpg" &
source_pid=$!
window drag-source >/dev/null
sleep 0.5
xdotool mousemove 55 55 mousedown 1
sleep 0.3
for step in $(seq 1 10); do
  xdotool mousemove $((55 + (X + 495 - 55) * step / 10)) $((55 + (Y + 66 - 55) * step / 10))
  sleep 0.1
done
sleep 0.5
xdotool mouseup 1
wait "$source_pid" || fail "the film strip took no drop"
source_pid=""
wait_pixel 388 66 "#FFFF00" "the dropped picture is not fourth on the strip"
click 388 66
xdotool key Delete
wait_pixel 388 66 "#000000" "Delete left the dropped picture on the strip"
click 67 66
# The folder's pictures come in the order of their names: red, green, blue.
options "Red" 1
options "Green" 2
options "Blue" 0
click 471 406  # ckAutoPlay cleared
click 752 430  # cmdOutput
answer "Save Flash File:" "$dir/album.swf"
import -window root -crop "776x492+$X+$Y" +repage "$artifacts/window.png"

# The project saved, Exit closes at once; the program opened on the project file then
# makes the album of what was saved.
click 589 192  # the title box, for the keyboard's focus
xdotool key ctrl+s
answer "Save Project:" "$dir/holiday.pictavo"
[ -s "$dir/holiday.pictavo" ] || fail "Save Project wrote no project"
exit_program "Exit after Save Project left the program running"
ASAN_OPTIONS=detect_leaks=0 "$pictavo" "$dir/holiday.pictavo" &
pid=$!
main=$(window Pictavo2004)
eval "$(xdotool getwindowgeometry --shell "$main")"

click 651 474  # cmdMake
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Pictavo2004$' | grep -vx "$main" | head -1) && break
  sleep 0.2
done
[ -n "$box" ] || fail "Create Album showed no message"
[ -s "$dir/album.swf" ] || fail "Create Album wrote no album"
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus)" = "$box" ] && break
  sleep 0.2
done
xdotool key Return  # No to the message's offer to preview the album
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Pictavo2004$' | grep -qx "$box" || break
  sleep 0.2
done
exit_program "Exit left the program running"
pid=""

# What the window chose, saved and reopened, reached the album: 3 pictures on 4 frames, a Stop action on
# frame 0 (Autoplay cleared), a title font per picture, arrow buttons 2 + 4 + 2.
python3 - "$dir/album.swf" <<'PY' || fail "the album is not what the window chose"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:3] == b"FWS", "not an uncompressed SWF"
pos = 8 + (5 + 4 * (data[8] >> 3) + 7) // 8 + 4
frames, stops, counts = 0, 0, {}
while pos < len(data):
    (header,) = struct.unpack_from("<H", data, pos)
    pos += 2
    code, length = header >> 6, header & 63
    if length == 63:
        (length,) = struct.unpack_from("<I", data, pos)
        pos += 4
    counts[code] = counts.get(code, 0) + 1
    stops += code == 12 and frames == 0 and data[pos] == 0x07
    frames += code == 1
    pos += length
    if code == 0:
        break
found = (frames, stops, counts.get(10, 0), counts.get(34, 0))
assert found == (4, 1, 3, 8), f"frames, stops, fonts, buttons: {found}"
PY

# The player test plays the album: the first picture (red) stands still until its
# next button at the bottom right is clicked; then each arrow leads to its picture.
cat >"$dir/movies.sh" <<SCRIPT
#!/bin/sh
cp "$dir/album.swf" "\$1/album.swf"
cat >"\$1/movies.json" <<'JSON'
[{"name": "window-album", "file": "album.swf", "width": 300, "height": 200, "frameRate": 1,
  "probes": [{"x": 150, "y": 120, "rgb": [255, 0, 0], "tolerance": 40}],
  "regions": [], "click": [282, 192], "hover": [],
  "afterClick": [{"x": 150, "y": 120, "rgb": [0, 128, 0], "tolerance": 40}],
  "clicks": [
    {"name": "next", "at": [282, 192], "probes": [{"x": 150, "y": 120, "rgb": [0, 0, 255], "tolerance": 40}]},
    {"name": "first", "at": [272, 192], "probes": [{"x": 150, "y": 120, "rgb": [255, 0, 0], "tolerance": 40}]},
    {"name": "last", "at": [287, 192], "probes": [{"x": 150, "y": 120, "rgb": [0, 0, 255], "tolerance": 40}]},
    {"name": "previous", "at": [277, 192], "probes": [{"x": 150, "y": 120, "rgb": [0, 128, 0], "tolerance": 40}]}]}]
JSON
SCRIPT
chmod +x "$dir/movies.sh"
PLAYER_MOVIES="$dir/movies.sh" FIXTURES="$dir" ARTIFACTS="$artifacts" node --test "$player/player.test.mjs"
