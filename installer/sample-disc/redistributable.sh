#!/bin/sh
# Stands in for the redistributable installers of the disc (DCOM95.exe, DCOM98.exe, MDAC_TYP.EXE;
# this one script under each name): it leaves the marker file by which install finds the
# runtime installed, in the system folder.
set -e
system="${QUORREL_WINDIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quorrel/windows}/system32"
name="$(basename "$0")"
case "$name" in
  DCOM95.exe) marker="DCOM95/License.txt" ;;
  DCOM98.exe) marker="DCOM98/License.txt" ;;
  *) marker="redist.rsp" ;;
esac
mkdir -p "$(dirname "$system/$marker")"
touch "$system/$marker"
echo "$name $*: runtime installed ($system/$marker)"
