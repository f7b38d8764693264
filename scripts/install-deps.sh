#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when all are present.
# With --desktop it also installs what scripts/desktop.sh needs to try the windows on a virtual screen.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-liberation fonts-dejavu-core
  samba samba-common-bin smbclient # smbclient: rpcclient, which the network search asks computers with
  qt6-svg-dev help2man dpkg-dev lintian desktop-file-utils appstream shared-mime-info man-db
  clang-14 libclang-rt-14-dev clang-format-14 # the checks of .ci/run: format, sanitizers, fuzzing
  libical-dev msmtp python3-aiosmtpd # the reminders' tests: a calendar parser, a mail transport, an SMTP server
  libqrencode-dev zbar-tools # labels' QR codes, and a real decoder that reads them back in the tests
  postgresql libpq-dev # the register on a server, and a private cluster for its tests
)

if [ "${1:-}" = "--desktop" ]; then
  packages+=(xvfb xdotool imagemagick openbox)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
