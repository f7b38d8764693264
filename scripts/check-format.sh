#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the repository differs from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is missing: scripts/install-deps.sh installs it" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
# Each difference is reported as "FILE:LINE:COLUMN: warning: code should be clang-formatted ...".
mapfile -t differing < <(clang-format-14 --dry-run "${files[@]}" 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differing[@]} -gt 0 ]; then
  printf 'differs from .clang-format: %s\n' "${differing[@]}" >&2
  echo "Format them with: clang-format-14 -i FILE..." >&2
  exit 1
fi
echo "format: all ${#files[@]} C++ files follow .clang-format"
