#!/usr/bin/env bash
# The setup program where 32-bit programs run: a silent install (to the default folder and to
# one given with /D=), the files, the Start menu shortcut and the Apps & features entry, the
# installed corvane-convert.exe converting the example, a silent uninstall leaving nothing.
# Usage: tests/setup/setup-test.sh SETUP.EXE
#   under 32-bit Wine, e.g. scripts/win32-machine.sh tests/setup/setup-test.sh build/win32/...
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
setup=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane'
vendor_key='HKLM\Software\Corvane'
# shellcheck source=checks.sh
source "$root/tests/setup/checks.sh"

windows_echo() { wine cmd /c echo "$1" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }

# The Program Files of 32-bit programs: "Program Files (x86)" on 64-bit Windows.
program_files() {
  local x86
  x86=$(windows_echo '%ProgramFiles(x86)%')
  if [[ $x86 == *%* ]]; then windows_echo '%ProgramFiles%'; else echo "$x86"; fi
}

# The data of VALUE under KEY as reg.exe prints it, in the 32-bit view; empty when missing.
reg_value() {
  wine reg query "$1" /v "$2" /reg:32 </dev/null 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
key_missing() { ! wine reg query "$1" /reg:32 </dev/null >/dev/null 2>&1; }

start_menu_shortcuts() {
  find "${WINEPREFIX:-$HOME/.wine}/drive_c" -path '*/Start Menu/Programs/*' -iname '*.lnk' 2>/dev/null |
    grep -i corvane || true
}

# A shortcut holds its target's path, in 8 or 16 bits a character.
points_to_program() { tr -d '\0' <"$1" | grep -aqi 'Corvane\\corvane\.exe'; }

converts_the_example() {
  local folder=$1
  cp "$root/examples/mixw-example.adi" "$work/example.adi"
  rm -f "$work/example_new.adi"
  wine "$folder/corvane-convert.exe" -q -c "CQ WW" "$(winepath -w "$work/example.adi")" \
    </dev/null >"$work/convert.out" 2>&1 &&
    cmp -s "$work/example_new.adi" "$root/examples/mixw-example_new.adi"
}

# The uninstaller copies itself away and returns at once, then takes out the folder, the
# shortcut and the keys one after the other: each is waited for, up to five minutes.
wait_until() {
  for _ in $(seq 600); do
    if "$@"; then return 0; fi
    sleep 0.5
  done
  return 1
}
gone() { [ ! -e "$1" ]; }
no_start_menu_entry() {
  test -z "$(start_menu_shortcuts)" -a \
    -z "$(find "${WINEPREFIX:-$HOME/.wine}/drive_c" -path '*/Start Menu/Programs/Corvane' 2>/dev/null)"
}

install_and_remove() { # install_and_remove WINDOWS-FOLDER [SETUP-ARGS...] (joined by blanks)
  local windows_folder=$1 folder
  shift
  folder=$(unix_path "$windows_folder")
  echo "== setup $* -> $windows_folder"
  # Through cmd, which hands the arguments on as they stand: NSIS takes /D= only unquoted.
  check "the setup program ends with status 0" wine cmd /c "$(winepath -w "$setup")" "$@" </dev/null
  for file in corvane.exe corvane-convert.exe README.txt LICENSE Uninstall.exe; do
    check "$file installed" test -f "$folder/$file"
  done
  local shortcut
  shortcut=$(start_menu_shortcuts | grep -i '/Corvane\.lnk$' | head -n 1)
  check "a Start menu shortcut \"Corvane\"" test -n "$shortcut"
  check "the shortcut starts corvane.exe" points_to_program "${shortcut:-/nonexistent}"
  check "Apps & features shows the name" test "$(reg_value "$uninstall_key" DisplayName)" = Corvane
  check "... the version" test "$(reg_value "$uninstall_key" DisplayVersion)" = 2.0.0
  check "... the publisher" test "$(reg_value "$uninstall_key" Publisher)" = Corvane
  check "... the icon" test "$(reg_value "$uninstall_key" DisplayIcon)" = "$windows_folder\\corvane.exe"
  local size
  size=$(reg_value "$uninstall_key" EstimatedSize)
  check "... a size in KiB ($size)" test "$((size))" -gt 100
  check "... the uninstaller" test "$(reg_value "$uninstall_key" UninstallString)" = "\"$windows_folder\\Uninstall.exe\""
  check "the installed corvane-convert.exe converts the example" converts_the_example "$folder"

  wine "$folder/Uninstall.exe" /S </dev/null || true
  check "the uninstaller removes the folder" wait_until gone "$folder"
  check "... the shortcut and its folder" wait_until no_start_menu_entry
  check "... the Apps & features entry" wait_until key_missing "$uninstall_key"
  check "... the program's own key" wait_until key_missing "$vendor_key"
}

default_folder="$(program_files)\\Corvane"
install_and_remove "$default_folder" /S
install_and_remove 'C:\Ham Tools\Corvane' /S '/D=C:\Ham' 'Tools\Corvane'

finish
