# Helpers for the scripts that run the real program in a real window under
# Xvfb and play it with xdotool as a user would. Sourced, never run.

# Prints the first window of process $1 once it appears (up to 30 s, for a
# busy machine), or nothing if the process ends or no window comes.
wait_for_window() {
  local pid=$1 window=""
  for _ in $(seq 1 300); do
    window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$window"
}

# Waits up to $2 seconds for process $1 to end by itself and sets `ended` to
# its exit status, or to "running" if it did not end (it is then killed).
wait_for_end() {
  local pid=$1 seconds=$2
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    ended=running
  else
    wait "$pid"
    ended=$?
  fi
}

press() { xdotool key --clearmodifiers "$1"; }

shot() { import -window root "$1" 2>/dev/null; }

# The message box the program shows when it cannot go on: a second top-level
# window titled ScanSlide with no class (the game's own window has one). It
# is dismissed with Return, as a user would. Returns 1 if none comes within
# 20 s.
dismiss_message_box() {
  local box=""
  for _ in $(seq 1 200); do
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"ScanSlide": \(\)/ {print $1; exit}')
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  press Return
}

# Taps Space once a second for $1 seconds. A tap counts only where the game
# waits for one: it dismisses a splash screen that asks for a key, is
# forgotten while a screen fades or the title opens, takes play once the
# title lights it, and moves a tile on the board. So taps alone take the game
# from its first splash to a game in play, however slow the machine is.
tap_through() {
  for _ in $(seq 1 "$1"); do
    press space
    sleep 1
  done
}

# Whether the screen shows the title screen (or its intro): its turning
# background is deep blue throughout, over three times as blue as red on
# average, where the splash screens are at most one and a half times.
on_title() {
  local shot=$1
  import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" -resize 1x1! -format '%[fx:int(255*b)] %[fx:int(255*r)]' info: |
    awk '{ exit !($1 > 30 && $1 > 2.5 * $2) }'
}

# The largest channel value (0 to 255) in the area WxH+X+Y of picture $1.
brightest() {
  convert "$1" -crop "$2" +repage -colorspace RGB -separate -append -format '%[fx:int(maxima*255+0.5)]' info:
}

# The number of pixels that differ clearly between pictures $1 and $2.
differing_pixels() {
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Everything under folder $1 with sizes and times of last change, one line per
# entry, for telling whether anything was written there.
list_tree() {
  (cd "$1" && find . -printf '%p %y %s %T@\n' | sort)
}
