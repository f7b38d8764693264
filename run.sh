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
if [ ! -e "$folder/VELMOR.adb" ]; then
  "$root/build/tools/tamberly-db" demo "$folder/VELMOR.adb"
  echo "Created a demo register in $folder/VELMOR.adb"
fi

if [ -x "$root/build/register/Tamberly" ]; then
  cd "$folder"
  exec "$root/build/register/Tamberly"
fi
echo "The register is $folder/VELMOR.adb (open it with: build/tools/tamberly-db sql $folder/VELMOR.adb)"
