#!/usr/bin/env bash
# The Windows installer under Wine, as school IT uses it: installed silently (/S) for all users,
# then for one user (/CurrentUser), each time with the programs, licenses and icons in the folder,
# the Start-menu entries, the file types .test and .done opening the teacher program (and Pupitra
# from the test's menu) with their icons, and the entry under installed programs; the installed
# ankrix.exe runs; the installed teacher program starts on a private Xvfb (1366 x 768) with its start
# page and makes a new project folder ("MC erstellen", "neuen Projektordner erstellen", a name) with
# Pupitra.exe in it, as the teacher clicks. The uninstaller (/S) removes all of that but leaves a test the teacher kept in
# the program folder, and the folder with it.
#
#   windows_installer.sh WINDOWS_BIN WORK
# The installer is the one scripts/package windows leaves beside WINDOWS_BIN (which the environment
# variable ANKRIX_WINDOWS_BIN overrides). Exit code 77 (a skip for CTest) with the reason when the installer or Wine is missing.
set -euo pipefail

bin=$(realpath -m "${ANKRIX_WINDOWS_BIN:-$1}")
folder=$(dirname "$bin")
work=$(realpath -m "$2")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FEHLER: $*" >&2; exit 1; }

installer=$(ls "$folder"/Ankrix-*-Setup.exe 2>/dev/null | head -1 || true)
[ -n "$installer" ] || skip "no Windows installer in $folder (scripts/package windows makes it)"
for tool in wine wineboot wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup windows installs Wine, Xvfb and xdotool)"
done

rm -rf "$work"
mkdir -p "$work/home"
export WINEPREFIX=$work/wine WINEDEBUG=-all HOME=$work/home
# A private X server on the first free display.
Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'timeout 30 wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
timeout 300 wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the Wine prefix"
drive=$WINEPREFIX/drive_c

reg_value() { # KEY VALUE-NAME ('' for the default value): prints the data, nothing when missing
  local key=$1 name=$2 out
  if [ -z "$name" ]; then out=$(timeout 60 wine reg query "$key" /ve 2>/dev/null | tr -d '\r') || return 0
  else out=$(timeout 60 wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r') || return 0; fi
  printf '%s\n' "$out" | sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p' | head -1
}

check_installed() { # ROOT (HKLM or HKCU) PROGRAM-FOLDER START-MENU-FOLDER
  local root=$1 programs=$2 menu=$3 windows_programs=$4
  for file in Ankrix_Lehrkraft.exe Pupitra.exe ankrix.exe Deinstallieren.exe LICENSE.txt LGPL-3.0.txt \
              Qt-Hinweis.txt Test.ico Antworten.ico; do
    [ -f "$programs/$file" ] || fail "$programs/$file fehlt nach der Installation"
  done
  cmp -s "$programs/Pupitra.exe" "$bin/Pupitra.exe" || fail "das installierte Pupitra.exe ist nicht das gebaute"
  [ -f "$menu/Ankrix – Lehrkraft.lnk" ] || fail "Startmenü-Eintrag „Ankrix – Lehrkraft“ fehlt in $menu"
  [ -f "$menu/Ankrix – Schülerinnen und Schüler.lnk" ] || fail "Startmenü-Eintrag der Schüler/-innen fehlt in $menu"
  [ "$(head -c 2 "$menu/desktop.ini" | xxd -p)" = fffe ] || fail "desktop.ini ist nicht in UTF-16 geschrieben"
  grep -q "^Ankrix – Schülerinnen und Schüler.lnk=Ankrix – Schüler/-innen" <(iconv -f UTF-16 -t UTF-8 "$menu/desktop.ini" | tr -d '\r') \
    || fail "desktop.ini zeigt den Eintrag nicht als „Ankrix – Schüler/-innen“"

  local classes="$root\\Software\\Classes"
  [ "$(reg_value "$classes\\.test" '')" = Ankrix.Test ] || fail ".test gehört nicht zu Ankrix.Test ($root)"
  [ "$(reg_value "$classes\\.done" '')" = Ankrix.Antworten ] || fail ".done gehört nicht zu Ankrix.Antworten ($root)"
  [ "$(reg_value "$classes\\Ankrix.Test" '')" = Ankrix-Test ] || fail "Ankrix.Test heißt nicht „Ankrix-Test“"
  [ "$(reg_value "$classes\\Ankrix.Antworten" '')" = Ankrix-Antwortdatei ] || fail "Ankrix.Antworten heißt nicht „Ankrix-Antwortdatei“"
  [ "$(reg_value "$classes\\Ankrix.Test\\shell\\open\\command" '')" = "\"$windows_programs\\Ankrix_Lehrkraft.exe\" \"%1\"" ] \
    || fail "ein Test öffnet nicht im Lehrkraft-Programm: $(reg_value "$classes\\Ankrix.Test\\shell\\open\\command" '')"
  [ "$(reg_value "$classes\\Ankrix.Test\\shell\\pupitra\\command" '')" = "\"$windows_programs\\Pupitra.exe\" \"%1\"" ] \
    || fail "„Als Schüler/-in bearbeiten“ öffnet nicht Pupitra"
  [ "$(reg_value "$classes\\Ankrix.Antworten\\shell\\open\\command" '')" = "\"$windows_programs\\Ankrix_Lehrkraft.exe\" \"%1\"" ] \
    || fail "eine Antwortdatei öffnet nicht im Lehrkraft-Programm"
  [ "$(reg_value "$classes\\Ankrix.Test\\DefaultIcon" '')" = "$windows_programs\\Test.ico,0" ] || fail "Tests haben kein eigenes Symbol"
  [ "$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ankrix" DisplayName)" = Ankrix ] \
    || fail "Ankrix fehlt unter den installierten Programmen ($root)"
  timeout 60 wine "$windows_programs\\ankrix.exe" --version 2>/dev/null | tr -d '\r' | grep -q '[0-9]\.[0-9]' \
    || fail "das installierte ankrix.exe läuft nicht"
}

check_removed() { # ROOT PROGRAM-FOLDER START-MENU-FOLDER
  local root=$1 programs=$2 menu=$3
  for file in Ankrix_Lehrkraft.exe Pupitra.exe ankrix.exe Deinstallieren.exe; do
    [ ! -e "$programs/$file" ] || fail "$programs/$file ist nach der Deinstallation noch da"
  done
  [ ! -e "$menu" ] || fail "der Startmenü-Ordner $menu ist nach der Deinstallation noch da"
  [ -z "$(reg_value "$root\\Software\\Classes\\.test" '')" ] || fail ".test ist nach der Deinstallation noch eingetragen"
  [ -z "$(reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ankrix" DisplayName)" ] \
    || fail "Ankrix steht nach der Deinstallation noch unter den installierten Programmen"
}

echo "Installation für alle (/S)"
timeout 300 wine "$installer" /S || fail "die stille Installation ist gescheitert"
all_programs="$drive/Program Files/Ankrix"
all_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Ankrix"
check_installed HKLM "$all_programs" "$all_menu" 'C:\Program Files\Ankrix'
# The installed teacher program: start page, then a new project folder with Pupitra.exe in it.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
wait_for() { # NAME-PATTERN WHAT: waits up to 60 s for a visible window
  for _ in $(seq 600); do [ -n "$(windows "$1")" ] && return 0; sleep 0.1; done
  fail "$2 erscheint nicht"
}
(cd "$work" && setsid -f timeout 180 wine 'C:\Program Files\Ankrix\Ankrix_Lehrkraft.exe' >"$work/teacher.log" 2>&1)
wait_for '^Ankrix - Lehrkraft Modul' "das Hauptfenster des Lehrkraft-Programms"
sleep 2
xdotool mousemove 641 545 click 1   # "MC erstellen" on the start page
sleep 2
xdotool mousemove 683 285 click 1   # "neuen Projektordner erstellen"
for _ in $(seq 600); do [ "$(windows '.+' | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(windows '.+' | wc -l)" -ge 2 ] || fail "die Frage nach dem Namen des Projektordners erscheint nicht"
sleep 1
xdotool type --delay 80 "Klasse 7b"
xdotool key Return
user=$(ls "$drive/users" | grep -v -x -e Public -e public | head -1)
project="$drive/users/$user/MultipleChoice/Klasse 7b"
for _ in $(seq 300); do [ -f "$project/Pupitra.exe" ] && break; sleep 0.1; done
sleep 1
cmp -s "$project/Pupitra.exe" "$bin/Pupitra.exe" || fail "der neue Projektordner $project hat kein vollständiges Pupitra.exe"
timeout 30 wineserver -k 2>/dev/null || true
echo "Lehrkraft-Programm: Projektordner „Klasse 7b“ mit Pupitra.exe angelegt"

echo "Lehrkraft-Test" > "$all_programs/Klassenarbeit.test"
timeout 300 wine 'C:\Program Files\Ankrix\Deinstallieren.exe' /S || fail "die stille Deinstallation ist gescheitert"
# The uninstaller copies itself away and runs from there: wait until it is done.
timeout 120 wineserver -w || true
check_removed HKLM "$all_programs" "$all_menu"
[ -f "$all_programs/Klassenarbeit.test" ] || fail "die Deinstallation hat den Test der Lehrkraft gelöscht"

echo "Installation für einen Benutzer (/S /CurrentUser)"
timeout 300 wine "$installer" /S /CurrentUser || fail "die stille Installation für einen Benutzer ist gescheitert"
user_programs="$drive/users/$user/AppData/Local/Programs/Ankrix"
user_menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ankrix"
check_installed HKCU "$user_programs" "$user_menu" "C:\\users\\$user\\AppData\\Local\\Programs\\Ankrix"
timeout 300 wine "C:\\users\\$user\\AppData\\Local\\Programs\\Ankrix\\Deinstallieren.exe" /S /CurrentUser \
  || fail "die stille Deinstallation für einen Benutzer ist gescheitert"
timeout 120 wineserver -w || true
check_removed HKCU "$user_programs" "$user_menu"
echo "Installer in Ordnung: $(basename "$installer")"
