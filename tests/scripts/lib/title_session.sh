#!/usr/bin/env bash
# Run inside an X server by xvfb-run: starts an installed program from a
# folder of its own and follows it through both splash screens to the title,
# as the scripts that check an installed game need it.
#   bash title_session.sh LIB PROGRAM OUT SOURCE MODE
# LIB is tests/scripts/lib, SOURCE the source folder (for the artwork and
# pictures to compare with), OUT a folder for the shots and findings. MODE
# "complete": the title must come, its preview one of the ten pictures (OUT/
# title.png, OUT/preview); "missing": a picture is missing, so the program
# must say so and end by itself before the title (OUT/ended-by-itself,
# OUT/message: in a box or on its own screen). OUT/problem says what went wrong; OUT/status is
# the program's exit status, once Escape has ended it where it was still
# running. The X server's screen should be 640 x 480, so that a shot holds
# the game's frame pixel for pixel and can be set against the artwork and the
# pictures themselves.
source "$1/xsession.sh"
program=$2
out=$3
source=$4
mode=$5
mkdir -p "$out/started-from"
cd "$out/started-from" || exit 90
HOME=$out/started-from "$program" >"$out/program.log" 2>&1 &
pid=$!
focus_program_window "$pid" || { echo "no window appeared" >"$out/problem"; exit 0; }
# until_screen TEST SECONDS: shoots the screen until TEST passes on it, for
# up to SECONDS; the shot that passed is kept in $out/now.png.
until_screen() {
  local test=$1 seconds=$2
  for _ in $(seq 1 $((seconds * 2))); do
    kill -0 "$pid" 2>/dev/null || return 1
    import -window root "$out/now.png" 2>/dev/null && $test && return 0
    sleep 0.5
  done
  return 1
}
# like PICTURE AREA: how far (0 to 1) the screen differs from PICTURE in the
# area WxH+X+Y of both. (ImageMagick's policy forbids reading pipes.)
like() {
  convert "$out/now.png" -crop "$2" +repage "$out/area.png"
  convert "$1" -crop "$2" +repage "$out/wanted.png"
  compare -metric RMSE "$out/area.png" "$out/wanted.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
close() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d < limit) }'; }
# Above the prompt line, which comes and goes.
first_splash() { close "$(like "$source/assets/splash-screen.png" 640x430+0+0)" 0.03; }
second_splash() { close "$(like "$source/assets/splash-screen-2.png" 640x430+0+0)" 0.03; }
# The preview at (460, 290), 1.5 times 160 x 120, inside its tile frame: one
# of the ten pictures made as small and as large again must be close to it,
# and much closer than any other (the game's scaling is not ImageMagick's, so
# even the right one differs a little).
preview_picture() {
  local ranked
  convert "$out/now.png" -crop 200x140+360+220 +repage "$out/area.png"
  ranked=$(for n in 01 02 03 04 05 06 07 08 09 10; do
    echo "$n $(compare -metric RMSE "$out/area.png" "$out/preview-$n.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')"
  done | sort -g -k2)
  head -n 1 <<<"$ranked" >"$out/preview"
  awk 'NR == 1 { best = $2 } NR == 2 { second = $2 }
       END { exit !(best != "" && best < 0.15 && best * 2 < second) }' <<<"$ranked"
}
for n in 01 02 03 04 05 06 07 08 09 10; do
  convert "$source/images/$n.jpg" -filter Triangle -resize '160x120!' -filter Point -resize '240x180!' \
    -crop 200x140+20+20 +repage "$out/preview-$n.png"
done
# press_until_gone TEST: Space until the screen stops passing TEST. After
# each press it waits up to 3 s for the screen to change before pressing
# again: a press is forgotten during a splash screen's hold and fade, and a
# second press must not reach the screen after it.
press_until_gone() {
  local test=$1
  for _ in $(seq 1 30); do
    press space
    for _ in $(seq 1 15); do
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.2
      import -window root "$out/now.png" 2>/dev/null && ! $test && return 0
    done
  done
  return 1
}
if ! until_screen first_splash 30; then
  echo "the first splash screen did not show" >"$out/problem"
elif ! { cp "$out/now.png" "$out/splash-1.png"; press_until_gone first_splash && until_screen second_splash 20; }; then
  echo "the second splash screen did not follow the first" >"$out/problem"
elif ! { cp "$out/now.png" "$out/splash-2.png"; press_until_gone second_splash; }; then
  echo "the second splash screen did not go" >"$out/problem"
elif [ "$mode" = missing ]; then
  # The pictures are read once the splash screens are gone: the program must
  # say which one is missing on standard error, show it in a box or, where no
  # box can be shown, on its own screen until a key, and end by itself
  # without reaching the title.
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || break
    if xwininfo -root -tree 2>/dev/null | grep -q '"ScanSlide": ()'; then
      dismiss_message_box && echo "message box" >"$out/message"
    elif grep -q 'is missing\.' "$out/program.log" 2>/dev/null; then
      [ -f "$out/message" ] || { import -window root "$out/message.png" 2>/dev/null; echo "on the screen" >"$out/message"; }
      press space
    elif screen_moves "$out/now-moving.png"; then
      echo "the title came" >"$out/problem"
      break
    fi
    sleep 0.5
  done
  kill -0 "$pid" 2>/dev/null || echo yes >"$out/ended-by-itself"
elif ! until_screen "screen_moves $out/now-moving.png" 45; then
  echo "the title did not come after the splash screens" >"$out/problem"
elif ! until_screen preview_picture 45; then
  echo "the title's preview is none of the ten pictures (closest: $(cat "$out/preview" 2>/dev/null))" >"$out/problem"
else
  cp "$out/now.png" "$out/title.png"
fi
[ -f "$out/problem" ] && cp "$out/now.png" "$out/last.png" 2>/dev/null
escape_until_end "$pid" 20
wait_for_end "$pid" 15
# shellcheck disable=SC2154 # set by wait_for_end
echo "$ended" >"$out/status"
