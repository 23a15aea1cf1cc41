#!/usr/bin/env bash
# Fails when a C++ source or header that git knows differs from .clang-format (clang-format 14),
# naming each such file. With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$formatter" ] || { echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }

mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$formatter" -i
  exit 0
fi
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$formatter" {} | sort)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "== ${#unformatted[@]} files differ from .clang-format (bash scripts/check-format.sh --fix formats them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "== format: ${#files[@]} files match .clang-format"
