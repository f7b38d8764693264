#!/usr/bin/env bash
# Builds the Debian package tamberly_VERSION_ARCH.deb in build/ from the build's own programs
# (CPack; nothing is compiled again), and checks it with lintian. Install it with
#   sudo apt install ./build/tamberly_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
rm -f build/tamberly_*.deb
cpack --config build/CPackConfig.cmake -B build
package="$(ls build/tamberly_*.deb)"
lintian --fail-on error "$package"
echo "Built $package"
