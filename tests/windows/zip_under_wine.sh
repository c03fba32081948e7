#!/usr/bin/env bash
# The Windows zip as a player gets it, run under Wine on an X server of its
# own, each start followed by the real program's test library
# (build/tests/title_session) as it follows the Linux program:
#   1. Unpacked into a temporary folder and started from another folder:
#      Return passes both splash screens, each shown as its artwork, the
#      title screen shows with one of the ten pictures in its preview, and
#      Escape ends the program with status 0.
#   2. Started as a shortcut starts it (no standard output or error) with a
#      setting out of range: a box says what the setting takes, status 2.
#   3. The first run again with images\05.jpg deleted: after the splash
#      screens the program shows its message box with "images\05.jpg is
#      missing.", and ends with status 1 once the box is dismissed.
#   4. A pupil's own photo in %APPDATA% takes the missing one's place, and a
#      pupil's settings saved by Notepad (settings.txt, UTF-16) are read,
#      a misspelt line refused in a box with its file and line.
#   5. The installer (the .msi beside the zip) installs silently under
#      Program Files with a Start-menu entry for each way of playing, the
#      installed game reaches the title with two entries' options, and a
#      silent removal leaves nothing behind.
# The boxes' words are read from Wine's trace of the windows it makes, which
# names every window with its text. Wine's prefix is made once and kept in
# the cache beside the Windows libraries (its first start takes long); a lock
# keeps two runs apart.
# $1 is the zip, $2 the session tool. Set SCANSLIDE_SHOTS to a folder to keep
# the screenshots.
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ] || [ ! -f "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 dist/ScanSlide-<version>-windows-x64.zip build/tests/title_session"
  exit 2
fi
source "$here/../scripts/lib/preamble.sh"
zip=$(realpath "$1")
session=$(realpath "$2")
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
# make test-windows installs all of these first: a missing one is a fault.
for tool in "$wine" Xvfb cmake flock; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-windows-deps.sh installs it)"; exit 1; }
done
wineserver=$(command -v wineserver || echo "$(dirname "$(realpath "$wine")")/wineserver")

(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: the zip does not unpack"; exit 1; }
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
for file in ScanSlide.exe README.txt CREDITS.txt music.ogg images/01.jpg images/10.jpg; do
  [ -f "$folder/$file" ] || { echo "FAIL: the zip has no $file"; exit 1; }
done
[ -n "$(ls "$folder/licences")" ] || { echo "FAIL: the zip has no licences"; exit 1; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scanslide-windows
mkdir -p "$cache"
export WINEPREFIX=$cache/wine-$("$wine" --version | tr -c 'A-Za-z0-9.\n-' _)
export WINEARCH=win64 WINE WINESERVER=$wineserver
# No offer to fetch Mono or Gecko: the game needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec 9>"$WINEPREFIX.lock"
flock 9

if [ ! -f "$WINEPREFIX/ready" ]; then
  rm -rf "$WINEPREFIX"
  WINEDEBUG=-all "$session" run -- "$wine" wineboot --init >"$work/wineboot.log" 2>&1
  "$wineserver" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: Wine's prefix could not be made"; cat "$work/wineboot.log"; exit 1; }
  touch "$WINEPREFIX/ready"
fi

# start NAME PASS-MESSAGE SESSION-OPTIONS... -- COMMAND...: one start of the
# program, followed by the session tool on its own X server; Wine's server is
# ended after it.
start() {
  local name=$1 passed=$2
  shift 2
  mkdir -p "$work/elsewhere"
  if WINEDEBUG=-all,trace+win "$session" --name="windows-$name" --by-name=ScanSlide --screen=1024x768 \
    --start-in="$work/elsewhere" "$@" >"$work/$name.log" 2>&1; then
    grep -v ':trace:' "$work/$name.log" | sed 's/^/    /'
    echo "PASS: $passed"
  else
    fail "the $name run:"
    grep -v ':trace:' "$work/$name.log" | tail -n 30 | sed 's/^/    /'
  fi
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
}

start title "the zip's ScanSlide.exe passed both splash screens to the title, and Escape ended it with status 0" \
  --key=Return --pictures="$folder/images" title -- "$wine" "$folder/ScanSlide.exe"

# As a shortcut or Explorer starts it: no standard output or error at all.
start refused "started as from a shortcut with --pace=99, it said why in a box and ended with status 2" \
  --says='scanslide: --pace takes seconds from 1 to 10 in steps of 0.5' --status=2 \
  message -- "$wine" start /wait /unix "$folder/ScanSlide.exe" --pace=99

# The help, longer than a screen is high, goes to Notepad instead of a box:
# written to the user's temporary folder, with Windows line ends, and no box.
find "$WINEPREFIX/drive_c/users" -name 'ScanSlide help.txt' -delete 2>/dev/null
WINEDEBUG=-all,trace+win "$session" --name=windows-help run -- "$wine" start /wait /unix "$folder/ScanSlide.exe" --help \
  >"$work/help.log" 2>&1
helpfile=$(find "$WINEPREFIX/drive_c/users" -name 'ScanSlide help.txt' | head -n 1)
if [ -n "$helpfile" ] && grep -qF $'Usage: scanslide [OPTION]...\r' "$helpfile" &&
  ! grep -q 'Usage: scanslide' "$work/help.log"; then
  echo "PASS: --help from a shortcut opened the whole help in Notepad ($(wc -l <"$helpfile") lines), not in a box"
else
  fail "--help from a shortcut: no help file in the temporary folder, or the help went to a box"
  grep -v ':trace:' "$work/help.log" | tail -n 10 | sed 's/^/    /'
fi
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null

# The school's settings for every user of the PC, in %ProgramData%, are read
# first: a wrong pace there is refused in a box as the user's would be.
school="$WINEPREFIX/drive_c/ProgramData/scanslide"
mkdir -p "$school"
printf 'pace=99\r\n' >"$school/settings"
start school "a wrong line in %ProgramData%\\scanslide\\settings was refused in a box, status 2" \
  --says='line 1: --pace takes seconds from 1 to 10 in steps of 0.5' --status=2 \
  message -- "$wine" start /wait /unix "$folder/ScanSlide.exe"
rm -rf "$school"

# The trace writes the box's text as a C string, its backslash doubled.
mv "$folder/images/05.jpg" "$work/05.jpg"
start missing "without images\\05.jpg it said \"images\\05.jpg is missing.\" and ended with status 1 once the box was dismissed" \
  --key=Return --after-splashes --says='images\\05.jpg is missing.' --status=1 \
  message -- "$wine" "$folder/ScanSlide.exe"

# A pupil's own photo takes the place of the zip's missing one, for her: a
# name beyond ASCII, in the application data folder Windows gives the user.
roaming=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -name Roaming | head -n 1)
if [ -z "$roaming" ]; then
  fail "Wine's prefix has no AppData/Roaming folder"
else
  mkdir -p "$roaming/scanslide/players/Zoë/images"
  cp "$work/05.jpg" "$roaming/scanslide/players/Zoë/images/05.jpg"
  start pupil "the pupil Zoë's own images\\05.jpg in %APPDATA% took the missing picture's place, to the title" \
    --key=Return title -- "$wine" "$folder/ScanSlide.exe" --player=Zoë
  rm -rf "$roaming/scanslide/players/Zoë"

  # A pupil's settings as Notepad saves them: Unicode (UTF-16 with its mark),
  # Windows' line ends, ".txt" added to the name, a note after a value; the
  # misspelt line is refused in a box that names the file and the line.
  mkdir -p "$roaming/scanslide/players"
  { printf '\xff\xfe'; printf '# Sam\r\npace = 3  # slow\r\npase=3\r\n' | iconv -f UTF-8 -t UTF-16LE; } \
    >"$roaming/scanslide/players/Sam.settings.txt"
  start notepad "Sam's settings.txt saved by Notepad was read, and its misspelt line 3 was refused in a box, status 2" \
    --says='Sam.settings.txt line 3: unknown option --pase=3 (did you mean --pace?)' --status=2 \
    message -- "$wine" start /wait /unix "$folder/ScanSlide.exe" --player=Sam
  rm -f "$roaming/scanslide/players/Sam.settings.txt"
fi

# The installer as a school's IT runs it: silently, for every user; then the
# game from where it installed, with the options of two of its Start-menu
# entries, and a silent removal that leaves nothing behind.
msi=${zip%.zip}.msi
if [ ! -f "$msi" ]; then
  fail "make windows wrote no installer beside the zip"
else
  installed="$WINEPREFIX/drive_c/Program Files/ScanSlide"
  if WINEDEBUG=-all "$wine" msiexec /i "$(WINEDEBUG=-all "$wine" winepath -w "$msi")" /qn >"$work/msi.log" 2>&1 &&
    [ -f "$installed/ScanSlide.exe" ] && [ -f "$installed/images/10.jpg" ] && [ -f "$installed/README.txt" ]; then
    echo "PASS: msiexec /i /qn installed the game, its pictures and its read-me under Program Files"
  else
    fail "the silent install:"
    sed 's/^/    /' "$work/msi.log"
  fi
  # The installer's Wine server has no display: the game's runs need one of their own.
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  # Wine puts an all-users package's menu in the user's own Start menu.
  menu=$(find "$WINEPREFIX/drive_c" -type d -path '*Start Menu/Programs/ScanSlide' | head -n 1)
  entries=$(find "${menu:-/nonexistent}" -name '*.lnk' 2>/dev/null | wc -l)
  wanted=$(($(grep -c '^\[Desktop Action ' "$here/../../data/scanslide.desktop") + 2))
  if [ "$entries" -eq "$wanted" ]; then
    echo "PASS: the Start menu's ScanSlide folder holds the game, one entry for each way of playing and the read-me ($entries)"
  else
    fail "the Start menu's ScanSlide folder holds $entries entries, not $wanted"
  fi
  for action in Slow Step; do
    args=$(sed -n "/^\[Desktop Action $action\]/,/^Exec=/s/^Exec=scanslide //p" "$here/../../data/scanslide.desktop")
    # shellcheck disable=SC2086 # the entry's options, one word each
    start "installed-$action" "the installed game, with the options of the Start-menu entry $action ($args), to the title" \
      --key=Return title -- "$wine" "$installed/ScanSlide.exe" $args
  done
  WINEDEBUG=-all "$wine" msiexec /x "$(WINEDEBUG=-all "$wine" winepath -w "$msi")" /qn >"$work/msi-remove.log" 2>&1
  if [ ! -e "$installed" ] && { [ -z "$menu" ] || [ ! -e "$menu" ]; }; then
    echo "PASS: msiexec /x /qn removed the game's folder and its Start-menu entries"
  else
    fail "after msiexec /x, still there: $(ls -d "$installed" "$menu" 2>/dev/null | tr '\n' ' ')"
    sed 's/^/    /' "$work/msi-remove.log"
  fi
fi

[ $failures -eq 0 ]
