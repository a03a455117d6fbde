#!/usr/bin/env bash
# The Windows programs among the Linux ones, end to end:
#   1. a test of four questions (single and multiple choice, umlauts) written by the Linux ankrix
#      into a project folder is taken by Pupitra.exe under Wine on a private Xvfb (1366 x 768),
#      driven as a pupil would: a click opens the file dialog, the test's name is typed, ticks are
#      clicked (one set and taken back), "weiter" to the end, "speichern", the surname "Müller"
#      typed, the message confirmed, "Ende";
#   2. the Linux ankrix decode shows exactly the ticks given, the test's texts and key untouched;
#   3. the Windows ankrix.exe evaluate (under Wine) and the Linux ankrix evaluate give the same
#      listing, result list (HTML and CSV), class overview and feedback pages for that class
#      (Müller.done and two answer files written on Linux), both with LANG/LC_ALL=de_DE.UTF-8;
#      only the date, which each system writes in its own short format, is taken out.
# The pictures of the pupil's steps stay in WORK/run/bilder for a look.
#
#   windows_programs.sh LINUX_ANKRIX WINDOWS_BIN WORK
# WINDOWS_BIN may be overridden by the environment variable ANKRIX_WINDOWS_BIN. The Wine prefix
# (WORK/wine) and its home are kept between runs; the rest of WORK is made afresh.
# Exit code 77 (a skip for CTest) with the reason when something it needs is missing.
set -euo pipefail

ankrix=$(realpath -m "$1")
windows_bin=${ANKRIX_WINDOWS_BIN:-$2}
work=$(realpath -m "$3")

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FEHLER: $*" >&2; [ -n "${shots:-}" ] && shoot "fehler" || true; exit 1; }
say() { printf '[%5.1fs] %s\n' "$(awk "BEGIN{print ($(date +%s%N) - $started) / 1e9}")" "$*"; }
started=$(date +%s%N)

for program in Pupitra.exe ankrix.exe; do
  [ -f "$windows_bin/$program" ] || skip "no Windows build: $windows_bin/$program is missing (scripts/build-windows makes it; another folder: ANKRIX_WINDOWS_BIN)"
done
for tool in wine wineboot wineserver Xvfb xdotool setxkbmap python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup windows installs Wine, Xvfb, xdotool and setxkbmap)"
done
[ -x "$ankrix" ] || fail "the Linux ankrix is missing: $ankrix"

rm -rf "$work/run"
mkdir -p "$work/run" "$work/home"
run=$work/run
shots=$run/bilder
mkdir -p "$shots"

# Wine's own prefix and home, so no setting, drive or desktop folder of the user's is seen.
export WINEPREFIX=$work/wine WINEDEBUG=-all HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
# German dates and numbers on both sides. Wine takes its locale from the C library, so a German
# locale of the C library is made into WORK/locale when the system has none; where it cannot be
# made, both sides run in C.UTF-8 and the comparison stays the same.
if [ "$(LC_ALL=de_DE.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
  if [ ! -d "$work/locale/de_DE.UTF-8" ] && command -v localedef >/dev/null; then
    mkdir -p "$work/locale"
    localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" >/dev/null 2>&1 || rm -rf "$work/locale/de_DE.UTF-8"
  fi
  [ -d "$work/locale/de_DE.UTF-8" ] && export LOCPATH=$work/locale
fi
if [ "$(LC_ALL=de_DE.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ]; then
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
else
  echo "Hinweis: kein deutsches Locale der C-Bibliothek, beide Seiten laufen in C.UTF-8"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
fi
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY || true

xvfb_pid=
pupitra_pid=
cleanup() {
  [ -n "$pupitra_pid" ] && kill "$pupitra_pid" 2>/dev/null || true
  timeout 20 wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A private X server on the first free display, with a German keyboard, so "ü" is a key of its
# own: Wine reads the key map once at its start and never sees keys xdotool maps in later.
Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp 5>"$run/display" >"$run/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
[ -s "$run/display" ] || fail "Xvfb did not start: $(cat "$run/xvfb.log")"
DISPLAY=":$(head -1 "$run/display")"
export DISPLAY
setxkbmap -layout de || fail "setxkbmap -layout de failed"
shoot() { command -v import >/dev/null && import -window root "$shots/$1.png" 2>/dev/null || true; }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "Wine-Präfix wird angelegt: $WINEPREFIX"
  timeout 180 wineboot -i >"$run/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -5 "$run/wineboot.log")"
fi
timeout 60 wineserver -w 2>/dev/null || true

# --- the test, written on Linux ---
project=$run/Erdkunde_7b
mkdir -p "$project"
python3 - "$run/test.json" <<'PY'
import json, sys
questions = [
    ("Welche Stadt liegt an der Spree?",
     [("Berlin", True), ("München", False), ("Köln", False), ("Düsseldorf", False), ("Nürnberg", False)]),
    ("Welche Wörter enthalten einen Umlaut?",
     [("Bär", True), ("Haus", False), ("Öl", True), ("Tür", True), ("Baum", False)]),
    ("Wie viele Beine hat ein Käfer?",
     [("vier", False), ("sechs", True), ("acht", False), ("zehn", False), ("zwölf", False)]),
    ("Welche Zahlen sind größer als fünf?",
     [("drei", False), ("sieben", True), ("neun", True), ("eins", False), ("zwölf", True)]),
]
rows = 6 * (len(questions) + 1) - 5 + 1
cells = [["" for _ in range(5)] for _ in range(rows)]
for k, (question, answers) in enumerate(questions, start=1):
    r = 6 * k - 5
    cells[r][1] = question
    for i, (answer, right) in enumerate(answers, start=1):
        cells[r + i][1] = answer
        cells[r + i][2] = "falsch"
        cells[r + i][3] = "wahr" if right else "falsch"
cells[6 * (len(questions) + 1) - 5][1] = "Testende!"
json.dump({"columns": 5, "rows": rows, "cells": cells}, open(sys.argv[1], "w"), ensure_ascii=False)
PY
"$ankrix" encode "$run/test.json" "$project/Erdkunde.test"
cp "$windows_bin/Pupitra.exe" "$project/"

# --- 1. the pupil takes it under Wine ---
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_for() { # wait_for WHAT COMMAND… : polls COMMAND until it prints something, 30 s at most
  local what=$1 found; shift
  for _ in $(seq 150); do
    found=$("$@" || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    [ -n "$pupitra_pid" ] && ! kill -0 "$pupitra_pid" 2>/dev/null && fail "Pupitra ended while waiting for: $what ($(tail -3 "$run/pupitra.out"))"
    sleep 0.2
  done
  fail "did not come about within 30 s: $what"
}
# A visible top-level window beside the main one, as large as a file dialog.
other_window() {
  local id size
  for id in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    size=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    read -r w h <<<"$size"
    [ "${w:-0}" -ge 500 ] && [ "${h:-0}" -ge 300 ] && [ "${w:-0}" -lt 1366 ] && { echo "$id"; return; }
  done
}
gone() { xdotool search --onlyvisible --name "" 2>/dev/null | grep -qx "$1" || echo gone; }

say "Pupitra.exe startet"
(cd "$project" && exec timeout 150 wine Pupitra.exe) >"$run/pupitra.out" 2>&1 &
pupitra_pid=$!
main=$(wait_for "Pupitra's window" window_named '^Ankrix - Sch')
read -r left top width height < <(xdotool getwindowgeometry "$main" | tr -s ' x,:' ' ' \
  | awk '/Position/{x=$2; y=$3} /Geometry/{print x, y, $2, $3}')
say "Fenster $main bei $left,$top, $width x $height"
shoot "1-start"
# The window keeps its designed layout (1332 x 790), scaled to the screen.
click_design() { # click_design X Y in the designed layout
  local x y
  read -r x y < <(design_point "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
}
design_point() { # design_point X Y: the screen point of that point of the designed layout
  awk "BEGIN{printf \"%d %d\\n\", $left + $1 * $width / 1332, $top + $2 * $height / 790}"
}
test_shown() {
  local x y
  read -r x y < <(design_point 1250 700)
  import -window root -crop "1x1+$x+$y" txt:- 2>/dev/null | grep -qi '#FFFFE1' || echo shown
}
answer_tops=(0 195 254 314 373 432)
tick() { click_design 1244 $((answer_tops[$1] + 16)); sleep 0.25; } # the grey tick field of answer N
forward() { click_design 1101 512; sleep 0.9; } # "weiter"; the pacing guard covers more than four steps in 3 s

# A click anywhere on the start panel opens the file dialog, in the project folder.
xdotool mousemove $((left + width / 2)) $((top + height / 2)) click 1
dialog=$(wait_for "the file dialog" other_window)
sleep 0.5
shoot "2-dateidialog"
xdotool key End shift+Home BackSpace
xdotool type --delay 30 "Erdkunde.test"
xdotool key Return
wait_for "the file dialog closing" gone "$dialog" >/dev/null
# The test shows once the start panel's pale yellow has gone (ImageMagick's import reads the
# screen; without it a pause has to do).
if command -v import >/dev/null; then
  wait_for "the first question" test_shown >/dev/null
else
  sleep 2
fi
shoot "3-frage1"
# Whether the question's text can be seen: its field is white but for dark letters. Under Wine
# 8 the window's line fields show no text at all (the answer file still holds every text): this
# is told, not failed, as long as it is Wine's.
if command -v convert >/dev/null && [ -f "$shots/3-frage1.png" ]; then
  read -r fx fy < <(design_point 30 100)
  fw=$(awk "BEGIN{printf \"%d\", 600 * $width / 1332}")
  fh=$(awk "BEGIN{printf \"%d\", 24 * $height / 790}")
  dark=$(convert "$shots/3-frage1.png" -crop "${fw}x${fh}+$fx+$fy" -colorspace Gray -threshold 50% -negate \
         -format '%[fx:mean]' info: 2>/dev/null || echo 0)
  if awk "BEGIN{exit !($dark < 0.002)}"; then
    echo "Hinweis: Pupitra.exe zeigt unter Wine den Text der Frage nicht (das Feld bleibt leer; siehe $shots/3-frage1.png)"
  fi
fi

# The answers given: question 1 right, 2 partly, 3 wrong, 4 right; on 2 "Haus" is ticked and
# taken back again.
tick 1; forward
tick 1; tick 2; tick 4; tick 5; tick 2; shoot "4-frage2"; forward
tick 3; forward
tick 2; tick 3; tick 5; forward
forward # the end block tells to save
shoot "5-testende"
click_design 427 664 # "speichern"
asked=$(wait_for "the surname dialog" window_named '^Gib deinen Nachnamen an')
sleep 0.3
xdotool type --delay 60 "Müller"
sleep 0.3
shoot "6-nachname"
xdotool key Return
wait_for "the surname dialog closing" gone "$asked" >/dev/null
exists() { [ -f "$1" ] && echo "$1"; }
wait_for "Müller.done" exists "$project/Müller.done" >/dev/null
confirmation=$(wait_for "the save confirmation" window_named '^Pupitra$')
shoot "7-gespeichert"
xdotool key Return
wait_for "the confirmation closing" gone "$confirmation" >/dev/null
click_design 256 664 # "Ende"
for _ in $(seq 100); do kill -0 "$pupitra_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pupitra_pid" 2>/dev/null && fail "Pupitra did not end after \"Ende\" once the answers were saved"
wait "$pupitra_pid" || fail "Pupitra ended with exit code $?"
pupitra_pid=
say "Pupitra hat Müller.done gespeichert und ist beendet"
left=$(find "$project" -mindepth 1 ! -name Erdkunde.test ! -name Pupitra.exe ! -name Müller.done -printf '%f ')
[ -z "$left" ] || fail "Pupitra left other files in the project folder: $left"

# --- 2. the Linux ankrix reads what the pupil gave ---
"$ankrix" decode "$project/Erdkunde.test" >"$run/test-decoded.json"
"$ankrix" decode "$project/Müller.done" >"$run/mueller.json"
python3 - "$run/test-decoded.json" "$run/mueller.json" <<'PY'
import json, sys
test = json.load(open(sys.argv[1]))["cells"]
done = json.load(open(sys.argv[2]))["cells"]
given = {1: [1], 2: [1, 4, 5], 3: [3], 4: [2, 3, 5]}
faults = []
if len(done) != len(test):
    faults.append(f"{len(done)} rows, the test has {len(test)}")
for r, (t, d) in enumerate(zip(test, done)):
    k, i = (r + 5) // 6, (r + 5) % 6
    for c in range(5):
        want = t[c]
        if c == 2 and 1 <= k <= 4 and i >= 1:
            want = "wahr" if i in given[k] else "falsch"
        if d[c] != want:
            faults.append(f"row {r} column {c}: {d[c]!r}, expected {want!r}")
if faults:
    print("Müller.done does not hold the answers given:\n  " + "\n  ".join(faults))
    sys.exit(1)
print("Müller.done: die gegebenen Haken, Texte und Schlüssel wie im Test")
PY

# --- 3. both ankrix evaluate the same class alike ---
python3 - "$run/test-decoded.json" "$run" <<'PY'
import json, sys
grid = json.load(open(sys.argv[1]))
for name, ticks in {"Schröder": {1: [1], 2: [1, 3, 4], 3: [2], 4: [2, 3, 5]},
                    "Weiß": {1: [2], 2: [2], 3: [], 4: [1, 4]}}.items():
    cells = [row[:] for row in grid["cells"]]
    for k in range(1, 5):
        for i in range(1, 6):
            cells[6 * k - 5 + i][2] = "wahr" if i in ticks[k] else "falsch"
    json.dump(dict(grid, cells=cells), open(f"{sys.argv[2]}/{name}.json", "w"), ensure_ascii=False)
PY
for side in linux windows; do
  mkdir -p "$run/$side"
  cp "$project/Müller.done" "$run/$side/"
  "$ankrix" encode "$run/Schröder.json" "$run/$side/Schröder.done"
  "$ankrix" encode "$run/Weiß.json" "$run/$side/Weiß.done"
done
(cd "$run/linux" && "$ankrix" evaluate Müller.done Schröder.done Weiß.done) >"$run/linux.txt" 2>"$run/linux.err" \
  || fail "the Linux ankrix evaluate failed: $(cat "$run/linux.err")"
cp "$windows_bin/ankrix.exe" "$run/"
(cd "$run/windows" && timeout 90 wine ../ankrix.exe evaluate Müller.done Schröder.done Weiß.done) \
  >"$run/windows.txt" 2>"$run/windows.err" || fail "ankrix.exe evaluate failed under Wine: $(cat "$run/windows.err")"
sed -i 's/\r$//' "$run/windows.txt"
echo "Linux:";   cat "$run/linux.txt"
echo "Windows:"; cat "$run/windows.txt"
[ "$(wc -l <"$run/linux.txt")" = 3 ] || fail "the Linux listing has not three lines"
diff -u "$run/linux.txt" "$run/windows.txt" || fail "the listings differ"
# The folder is named by the system's short date (Linux: 18.12.26, Windows: 18.12.2026); that
# date is taken out of the pages before they are compared.
folder() { find "$run/$1" -maxdepth 1 -type d -name 'Auswertung 1 vom *' -printf '%f\n'; }
for side in linux windows; do
  [ -n "$(folder $side)" ] || fail "no evaluation folder from the $side ankrix: $(ls "$run/$side")"
  [ -z "$(find "$run/$side" -maxdepth 1 -name '*.done')" ] || fail "the $side ankrix left answer files outside its evaluation folder"
done
say "Auswertungsordner: $(folder linux) / $(folder windows)"
same_page() { # same_page FILE: the page of both sides, each side's date taken out
  local side date
  for side in linux windows; do
    date=$(folder $side | sed 's/^Auswertung 1 vom //')
    python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
try:
    text = data.decode("utf-8")
except UnicodeDecodeError:
    text = data.decode("cp1252")
print(text.replace("\r\n", "\n").replace(sys.argv[2], "DATUM"), end="")
' "$run/$side/$(folder $side)/$1" "$date" >"$run/$side-$1.txt"
  done
  diff -u "$run/linux-$1.txt" "$run/windows-$1.txt" || fail "$1 differs between Linux and Windows"
}
same_page Ergebnisliste.csv
same_page Ergebnisliste.html
same_page Notenspiegel.html
for pupil in Müller Schröder Weiß; do same_page "feedback_$pupil.html"; done
say "Linux und Windows werten die Klasse gleich aus"
