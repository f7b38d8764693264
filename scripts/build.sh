#!/usr/bin/env bash
# Configures (once) and builds the whole project in build/ (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  # ccache lets a second checkout (a git worktree) reuse what the first one compiled.
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
fi
cmake --build build --parallel "$(nproc)"
