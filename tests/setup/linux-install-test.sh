#!/usr/bin/env bash
# corvane-convert as Linux users install it: `cmake --install` into a fresh prefix puts the
# program into bin/, its manual page into share/man/man1/ and the copyright and changelog into
# share/doc/corvane-convert/; Debian's lintian finds no error in the .deb; where the test runs
# as root, the .deb is installed with dpkg -i, works, and dpkg -r removes every file again.
# Usage: tests/setup/linux-install-test.sh BUILD-FOLDER DEB
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
deb=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=checks.sh
source "$root/tests/setup/checks.sh"

quietly() { "$@" >/dev/null; }

converts_the_example() {
  cp "$root/examples/mixw-example.adi" "$work/example.adi"
  rm -f "$work/example_new.adi"
  "$1" -q -c "CQ WW" "$work/example.adi" >/dev/null &&
    cmp -s "$work/example_new.adi" "$root/examples/mixw-example_new.adi"
}

# The gzipped page renders without a warning and names the program and its version.
manual_page_reads() {
  local text
  text=$(zcat "$1" | groff -man -Tutf8 -ww 2>&1 >/dev/null) && [ -z "$text" ] &&
    zcat "$1" | groff -man -Tutf8 2>/dev/null |
    grep -q "Corvane $("$2" --version | grep -o '[0-9.]*$')"
}

not_installed() {
  [ "$(dpkg-query -W -f='${Status}' corvane-convert 2>/dev/null)" != "install ok installed" ]
}

echo "== cmake --install --prefix"
prefix="$work/prefix"
check "cmake --install ends with status 0" quietly cmake --install "$build" --prefix "$prefix"
check "bin/corvane-convert installed" test -x "$prefix/bin/corvane-convert"
check "share/man/man1/corvane-convert.1.gz installed" \
  test -f "$prefix/share/man/man1/corvane-convert.1.gz"
check "share/doc/corvane-convert/copyright installed" \
  test -f "$prefix/share/doc/corvane-convert/copyright"
check "share/doc/corvane-convert/changelog.Debian.gz installed" \
  test -f "$prefix/share/doc/corvane-convert/changelog.Debian.gz"
check "nothing else installed" \
  test "$(find "$prefix" -type f | wc -l)" -eq 4
check "the installed program converts the example" converts_the_example "$prefix/bin/corvane-convert"
check "the manual page reads" \
  manual_page_reads "$prefix/share/man/man1/corvane-convert.1.gz" "$prefix/bin/corvane-convert"

echo "== lintian"
# Its warnings are printed; an error fails the test.
check "lintian finds no error in the .deb" lintian --tag-display-limit 0 --fail-on error "$deb"

echo "== dpkg -i, dpkg -r"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: dpkg needs root"
elif ! not_installed; then
  # The package of whoever installed it stays as it is.
  echo "skipped: corvane-convert is installed already"
else
  check "dpkg -i ends with status 0" quietly dpkg -i "$deb"
  check "/usr/bin/corvane-convert installed" test -x /usr/bin/corvane-convert
  check "the installed program converts the example" converts_the_example /usr/bin/corvane-convert
  check "the manual page reads" \
    manual_page_reads /usr/share/man/man1/corvane-convert.1.gz /usr/bin/corvane-convert
  check "dpkg -r ends with status 0" quietly dpkg -r corvane-convert
  check "... the program is gone" test ! -e /usr/bin/corvane-convert
  check "... the manual page is gone" test ! -e /usr/share/man/man1/corvane-convert.1.gz
  check "... its documents are gone" test ! -e /usr/share/doc/corvane-convert
  check "... the package is gone" not_installed
fi

finish
