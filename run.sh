#!/usr/bin/env bash
# Installs what is missing, builds, and opens the register in FOLDER (default ~/Tamberly).
# On the first run the folder gets a demo register, so there is something to look at.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
folder="${1:-$HOME/Tamberly}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
if [ ! -e "$folder/VELMOR.adb" ] && [ ! -e "$folder/VELMOR.server" ]; then
  "$root/build/bin/tamberly-db" demo "$folder/VELMOR.adb"
fi

cd "$folder"
exec "$root/build/bin/Tamberly" "$folder"
