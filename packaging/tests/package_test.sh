#!/usr/bin/env bash
# The package as a user installs it: built from BUILD by CPack, checked by lintian (an error fails),
# installed with dpkg, used (tamberly-db, Tamberly headless, the desktop's files, the manual), and
# removed again, leaving nothing of it under /usr. Needs root; exits 77 (skipped) without it.
#   package_test.sh BUILD
set -euo pipefail
build="$1"
name=tamberly

if [ "$(id -u)" -ne 0 ]; then
  echo "Skipped: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "installed"; then
  echo "FAILED: the package $name is installed on this machine already; remove it first (dpkg -r $name)" >&2
  exit 1
fi

work="$(mktemp -d)"
installed=0
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ "$installed" -eq 1 ] && dpkg --purge "$name" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Waits up to 60 seconds for the trace FILE to show a statement of the main window, while the
# program PID runs. The window's connection names the register without a folder; a demo made on
# the first start traces its own statements before, on connections named with the folder.
wait_for_window() {
  for _ in $(seq 600); do
    kill -0 "$2" 2>/dev/null || return 1
    sed -n '/Data Source=VELMOR\.adb *$/,$p' "$1" 2>/dev/null | grep -q "^  SQL " && return 0
    sleep 0.1
  done
  return 1
}

echo "== Building the package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
package="$(ls "$work"/package/${name}_*.deb)"
files="$(dpkg-deb -c "$package" | awk '{print substr($6, 2)}' | grep -v '/$')"
folders="$(dpkg-deb -c "$package" | awk '{print substr($6, 2)}' | grep '/$' | sed 's|/$||')"
already="$(for f in $folders; do [ -d "$f" ] && echo "$f"; done)"

echo "== lintian"
status=0
lintian --fail-on error "$package" >"$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

echo "== Installing"
installed=1
dpkg -i "$package" || fail "dpkg -i"

version="$(sed -n 's/^inline constexpr const char\* kTamberlyVersion = "\(.*\)";$/\1/p' "$build/generated/tamberlyversion.h")"
[ "$(/usr/bin/tamberly-db --version)" = "tamberly-db (Tamberly) $version" ] || fail "tamberly-db --version"
[ "$(/usr/bin/Tamberly --version)" = "Tamberly $version" ] || fail "Tamberly --version"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" QT_QPA_PLATFORM=offscreen
unset TAMBERLY_CLASSES TAMBERLY_KEY_FILE TAMBERLY_REGISTRY_ROOT TAMBERLY_NETWORK_ROOT
mkdir -p "$HOME" "$work/club"
/usr/bin/tamberly-db demo "$work/club/VELMOR.adb" --assets 40 || fail "tamberly-db demo"
grep -q "= /usr/lib/$name/accountsengine.so" "$XDG_CONFIG_HOME/tamberly/classes" || fail "the demo did not register the installed accounts engine"

echo "== Tamberly on the demo register, as a double-click starts it"
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/org.tamberly.Tamberly.desktop)"
[ "${exec_line% %f}" != "$exec_line" ] || fail "the menu entry's Exec takes no file: $exec_line"
TAMBERLY_TRACE="$work/club.trace" ${exec_line% %f} "$work/club/VELMOR.adb" >"$work/club.log" 2>&1 &
program=$!
wait_for_window "$work/club.trace" "$program" || { cat "$work/club.log"; fail "Tamberly did not open the register"; }
[ "$(readlink "/proc/$program/cwd")" = "$work/club" ] || fail "Tamberly did not open the register's folder"
kill "$program"
wait "$program" 2>/dev/null || true

echo "== Tamberly from the menu on its first start"
TAMBERLY_TRACE="$work/menu.trace" /usr/bin/Tamberly >"$work/menu.log" 2>&1 &
program=$!
wait_for_window "$work/menu.trace" "$program" || { cat "$work/menu.log"; fail "Tamberly did not start"; }
[ -f "$XDG_DATA_HOME/Tamberly/VELMOR.adb" ] || fail "Tamberly made no demo register in $XDG_DATA_HOME/Tamberly"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

echo "== The desktop's files"
desktop-file-validate /usr/share/applications/org.tamberly.Tamberly.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.tamberly.Tamberly.metainfo.xml || fail "appstreamcli validate"
icon="$(sed -n 's/^Icon=//p' /usr/share/applications/org.tamberly.Tamberly.desktop)"
for size in 16x16 32x32 48x48 256x256; do
  [ -f "/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
[ -f /usr/share/mime/application/x-tamberly-register.xml ] || fail "the file type is not in the desktop's database"
MANPAGER=cat man tamberly-db 2>/dev/null | grep -q "tamberly-db create FILE" || fail "man tamberly-db"
MANPAGER=cat man tamberly 2>/dev/null | grep -q "Tamberly \[FOLDER\]" || fail "man tamberly"
bash -c "source /usr/share/bash-completion/completions/tamberly-db && complete -p tamberly-db" >/dev/null ||
  fail "the bash completion"

echo "== Removing"
dpkg -r "$name" || fail "dpkg -r"
for f in $files; do
  [ -e "$f" ] && fail "$f is left after removing the package"
done
for f in $folders; do
  if [ -d "$f" ] && ! grep -qx "$f" <<<"$already"; then fail "the folder $f is left after removing the package"; fi
done
dpkg --purge "$name" >/dev/null || fail "dpkg --purge"
installed=0
echo "The package installs, works and removes cleanly"
