# Helpers for the scripts that run the real program in a real window under
# Xvfb and play it with xdotool as a user would. Sourced, never run.
#
# Every X server the scripts start gets -noreset. An X server starts itself
# over whenever its last client leaves (an xdotool or import call, a program
# that ended), and a program that connects just then is refused, so SDL
# reports "no display": on a busy machine about one start in forty.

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

# Gives window $1 the keyboard, as a click on it would.
focus_window() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Waits for the first window of process $1 and gives it the keyboard. Fails,
# with the process ended, if no window comes.
focus_program_window() {
  local window
  window=$(wait_for_window "$1")
  if [ -z "$window" ]; then
    wait_for_end "$1" 1
    return 1
  fi
  focus_window "$window"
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
  focus_window "$box"
  press Return
}

# Taps Space every 0.7 s for $1 seconds: enough to go from the first splash
# screen into a game, however slow the machine. A tap counts only where the
# game waits for one: it dismisses a splash that asks for a key, is forgotten
# while a screen fades or the title opens, takes play once the title lights
# it (its frames 51 to 249, which taps this close cannot skip), and then moves
# a tile on the board.
tap_for() {
  local taps=$(($1 * 10 / 7))
  for _ in $(seq 1 "$taps"); do
    press space
    sleep 0.7
  done
}

# Whether the screen changes in most of its pixels within half a second, as
# the title's turning background makes it do; a board between moves, or a
# splash screen waiting for its key, stands still. The second shot is left in
# $1.
screen_moves() {
  import -window root "$1.before.png" 2>/dev/null || return 1
  sleep 0.5
  import -window root "$1" 2>/dev/null || return 1
  local all=$(identify -format '%[fx:w*h]' "$1")
  [ "$(differing_pixels "$1.before.png" "$1")" -gt $((all * 3 / 10)) ]
}

# Taps Space until process $1 shows the title screen turning: moving in two
# looks in a row with no tap between (a splash's fade moves in one look at
# most, and a waiting splash stands still). Up to $2 taps; fails if the
# program ends or the title never comes.
tap_until_title() {
  local look=$(mktemp --suffix=.png) found=1
  for _ in $(seq 1 "$2"); do
    kill -0 "$1" 2>/dev/null || break
    press space
    if screen_moves "$look" && screen_moves "$look"; then found=0; break; fi
  done
  rm -f "$look" "$look.before.png"
  return $found
}

# Taps Space every 0.7 s, as tap_for does, from the first splash screen into
# a game of process $1, and returns once the board waits for the player: the
# screen stands still after having moved for a while (three looks in a row:
# a splash's fades are short, the intro, the turning title and the wipe are
# not), and a tap on the board moves one tile, far less than the title's
# turning. Gives up after $2 seconds or when the program ends.
tap_into_game() {
  local pid=$1 look=$(mktemp --suffix=.png) found=1 moving=0
  (while kill -0 "$pid" 2>/dev/null; do
    press space
    sleep 0.7
  done) &
  local tapper=$!
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ] && kill -0 "$pid" 2>/dev/null; do
    if screen_moves "$look"; then
      moving=$((moving + 1))
    elif [ $moving -ge 3 ]; then
      found=0
      break
    else
      moving=0
    fi
  done
  kill "$tapper" 2>/dev/null
  wait "$tapper" 2>/dev/null
  rm -f "$look" "$look.before.png"
  return $found
}

# Presses Escape once a second until process $1 ends (at most $2 times):
# a press that lands while a screen fades in is forgotten.
escape_until_end() {
  for _ in $(seq 1 "$2"); do
    kill -0 "$1" 2>/dev/null || break
    press Escape
    sleep 1
  done
}

# What went wrong in a session that was to play into a game, judged by what
# it left in folder $1 (status, title.png, board.png, and board-moves when no
# tile ever moved), or nothing when it played.
game_session_problem() {
  local out=$1 status
  status=$(cat "$out/status" 2>/dev/null || echo "no status")
  if [ "$status" != 0 ]; then
    echo "ended with status $status"
  elif [ ! -s "$out/board.png" ] || [ ! -s "$out/title.png" ]; then
    echo "no screenshots"
  elif [ -f "$out/board-moves" ]; then
    echo "$(cat "$out/board-moves"): no game was played"
  elif [ "$(brightest "$out/board.png" 1024x768+0+0)" -lt 64 ]; then
    echo "the board is dark: no picture on it"
  fi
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

# The percentage of the logo's yellow in the area WxH+X+Y of picture $1,
# looked at on a grid of 128 x 96 whatever the screen's size.
yellow_in() {
  convert "$1" -alpha off -sample 128x96\! -crop "$2" +repage \
    -fx 'r>0.75 && g>0.55 && b<0.4 ? 1 : 0' -format '%[fx:int(mean*100)]' info:
}

# Whether picture $1 shows the title screen: its logo stands at the top left,
# reaching the left edge and ending well before the right one. The first
# splash screen has the logo centred (nothing at the left, tiles at the
# right), the second only text, and a message box neither.
title_layout() {
  local left right
  left=$(yellow_in "$1" 10x32+4+6) || return 1
  right=$(yellow_in "$1" 10x34+100+2) || return 1
  [ "$left" -ge 30 ] && [ "$right" -le 2 ]
}

# Whether picture $1 shows a 4 x 4 board (the game's first grid): the middle
# of exactly one cell is black, the empty space. A photo's tiles are never
# that dark, no other screen is cut so, and a fade to black blacks out all
# sixteen at once.
board_layout() {
  local black
  black=$(convert "$1" -colorspace gray -crop 4x4@ +repage -gravity center -crop 50%x50%+0+0 +repage \
    -format '%[fx:int(maxima*255)]\n' info: | awk '$1 <= 8 { n++ } END { print n + 0 }') || return 1
  [ "$black" -eq 1 ]
}
